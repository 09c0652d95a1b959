#pragma once

#include <QString>

#include <cstddef>

// One learner on the global ranking. `avatar` is the picture resolved from the entry's avatar key; it does
// not take part in equality.
struct LeaderboardEntry {
    QString id;
    qint64 rank = 0;
    QString name;
    qint64 score = 0;
    QString avatar;

    bool operator==(const LeaderboardEntry &other) const
    {
        return id == other.id && rank == other.rank && name == other.name && score == other.score;
    }

    // Stands in for a missing current user: "unknown", rank 0, "Unknown", score 0, the first avatar.
    static LeaderboardEntry placeholder();
};

size_t qHash(const LeaderboardEntry &entry, size_t seed = 0);
