#pragma once

#include <QList>
#include <QString>

#include <optional>

// The global leaderboard: the top players in the order received and the signed-in learner's own entry.
struct LeaderboardResponse {
    struct Entry {
        QString id;
        qint64 rank = 0;
        QString name;
        qint64 score = 0;
        std::optional<QString> avatarKey;

        bool operator==(const Entry &) const = default;
    };

    QList<Entry> topPlayers;
    Entry currentUser;

    bool operator==(const LeaderboardResponse &) const = default;
};
