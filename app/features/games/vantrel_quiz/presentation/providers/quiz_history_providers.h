#pragma once

#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/providers/provider_families.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"

#include <optional>

// The learner's entry in the leaderboard of an attempt's week, looked up once per distinct row for as long as the
// container lives; nothing while the week is being scored, without an entry, or when the lookup failed.
extern const FutureProviderFamily<std::optional<vantrel_quiz::LeaderboardEntry>, QuizAttempt> quizAttemptRankProvider;
