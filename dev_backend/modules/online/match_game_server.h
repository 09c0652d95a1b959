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
// registers it with the hub; it ends a match with MatchHub::conclude (with a result) or MatchHub::finish.
// What every game shares (the reconnection window, forfeits, resume routing) the hub does; a server with an
// event prefix gets "<prefix>resume" and "<prefix>forfeit" of its matches answered there.
class MatchGameServer {
public:
    virtual ~MatchGameServer() = default;
    // Sends the game's start event to both players (through MatchHub::send) and plays from there.
    virtual void start(const LiveMatch &match) = 0;
    // The prefix of the game's event names ("ninja:", "race:"); none: the hub routes no resume or forfeit.
    virtual QString eventPrefix() const { return {}; }
    // A player of the running match asked to resume it: the server sends them "<prefix>resume_state".
    virtual void resume(const LiveMatch &match, const QString &userId) = 0;
    // The hub ended the running match without the server (a forfeit): its clocks and state go.
    virtual void stopped(const LiveMatch &match) = 0;
    // A player's last connection closed while their started match runs (the hub has opened the window).
    virtual void playerLeft(const LiveMatch &match, const QString &userId)
    {
        (void)match;
        (void)userId;
    }
};
