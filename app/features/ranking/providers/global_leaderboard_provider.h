#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/ranking/domain/models/leaderboard_response.h"

#include <optional>

// The global leaderboard while a session is ready, or nothing (and no request) otherwise. A change of the
// session starts it over; the live connection coming back fetches it again while the old board stays as the
// previous value.
extern const FutureProvider<std::optional<LeaderboardResponse>> globalLeaderboardProvider;
