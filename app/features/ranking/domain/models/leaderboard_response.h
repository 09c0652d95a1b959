#pragma once

#include "app/features/ranking/domain/models/leaderboard_entry.h"

#include <QList>

// The global leaderboard: the top players in the order received and the signed-in learner's own entry.
struct LeaderboardResponse {
    QList<LeaderboardEntry> topPlayers;
    LeaderboardEntry currentUser;

    bool operator==(const LeaderboardResponse &) const = default;

    // No top players and the placeholder as the learner: what an offline learner without a cache sees.
    static LeaderboardResponse empty() { return LeaderboardResponse{{}, LeaderboardEntry::placeholder()}; }
};
