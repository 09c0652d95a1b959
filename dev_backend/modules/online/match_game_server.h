#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A match the hub made from an accepted challenge.
struct LiveMatch {
    QString id;
    QString gameType;              // "speed_race" or "raduza_dired"
    std::optional<QString> topic;  // "algebra" for an algebra race
    qint64 seed = 0;               // below 2^53, so it travels exactly as a JSON number
    QStringList players;           // the challenger first
    bool started = false;

    QString opponentOf(const QString &userId) const { return players.value(players.value(0) == userId ? 1 : 0); }
};

// Runs one game type's matches once both players acknowledged "match_ready". Each game brings its own and
// registers it with the hub; it ends a match with MatchHub::finish.
class MatchGameServer {
public:
    virtual ~MatchGameServer() = default;
    // Sends the game's start event to both players (through MatchHub::send) and plays from there.
    virtual void start(const LiveMatch &match) = 0;
    // A player's last connection closed while their started match runs.
    virtual void playerLeft(const LiveMatch &match, const QString &userId)
    {
        (void)match;
        (void)userId;
    }
};
