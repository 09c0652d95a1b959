#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/ranking/domain/models/leaderboard_response.h"

#include <optional>

// The global leaderboard while a session is ready, or nothing. Holds no leaderboard yet: the ranking feature
// loads it.
extern const Provider<AsyncValue<std::optional<LeaderboardResponse>>> globalLeaderboardProvider;
