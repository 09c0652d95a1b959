#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/ranking/domain/repositories/leaderboard_repository.h"

#include <chrono>
#include <memory>
#include <optional>

// The ranking's repository over the authenticated REST client; lives as long as the container.
extern const Provider<std::shared_ptr<LeaderboardRepository>> leaderboardRepositoryProvider;

// When the learner's last successful manual refresh finished, on the monotonic clock (a wall clock set back
// would otherwise block refreshes for hours); none before the first.
extern const StateProvider<std::optional<std::chrono::milliseconds>> lastLeaderboardRefreshTimeProvider;
