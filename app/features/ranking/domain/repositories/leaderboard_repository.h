#pragma once

#include "app/features/ranking/domain/models/leaderboard_response.h"

#include <qcoro/qcorotask.h>

// Where the global ranking comes from.
class LeaderboardRepository {
public:
    virtual ~LeaderboardRepository() = default;
    // The board from the server, else the last good board kept for offline use, else the empty board. A reply
    // that cannot be read throws FormatException.
    virtual QCoro::Task<LeaderboardResponse> getGlobalLeaderboard() = 0;
};
