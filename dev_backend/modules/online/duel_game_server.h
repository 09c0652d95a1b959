#pragma once

#include "dev_backend/modules/online/match_game_server.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <map>
#include <memory>

class MatchHub;
class ScriptedDuelPlay;
struct DuelWireEvent;
class ScriptedOpponent;
struct BackendContext;
struct WsConnection;

// Runs Raduza Dired duels: "ninja:match_found" to both players, a 3 s countdown, then 60 s of play. Each
// learner's "ninja:batch_events" are relayed to the other as "ninja:opponent_event" as they came, and tallied
// for that learner by the game's rules, never by the figures a client claims: a hit adds its points, at most what
// one answer can earn, and no more hits count than blocks can have fallen so far; a wrong answer takes 2 points
// (never below 0); a landed block takes a life and the combo. Only events that arrive between the end of the
// countdown and the results count. "ninja:send_gesture" goes over as "ninja:opponent_gesture".
// "ninja:match_results" (winner by score, none on a tie; p1 the challenger) ends the duel when both players sent
// "game_over", when both are out of lives, or 2 s after the 60 s (the last batches on their way). A frame counts
// for the connection's learner and only in a duel they play; a malformed one is logged and ignored. The scripted
// opponent plays its side (ScriptedDuelPlay).
class DuelGameServer final : public MatchGameServer {
public:
    static constexpr std::chrono::seconds countdown{3};
    static constexpr std::chrono::seconds playTime{60};
    static constexpr std::chrono::seconds resultsGrace{2};
    // The most one answer can earn: the top points (highest multiplier, fastest bonus, doubled) plus a bomb's
    // bonus with every block that can fall at once in the duel's tuning.
    static int mostPointsForOneAnswer();

    DuelGameServer(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent);
    ~DuelGameServer() override;

    void start(const LiveMatch &match) override;
    QString eventPrefix() const override { return QStringLiteral("ninja:"); }
    void resume(const LiveMatch &match, const QString &userId) override;
    void stopped(const LiveMatch &match) override;

private:
    struct Tally {
        int score = 0;
        int combo = 0;
        int lives = 3;
        int hits = 0;
        int wrongs = 0;
        int landed = 0;
        bool gameOver = false;
    };
    struct Duel {
        QStringList players; // the challenger first
        std::map<QString, Tally> tallies;
        std::chrono::milliseconds foundAt{0}; // on the monotonic clock
        QPointer<QObject> scope;             // owns the duel's timer
    };

    void batchReceived(const WsConnection &connection, const QJsonObject &envelope);
    // Counts one event of a running duel into the sender's tally.
    void count(const Duel &duel, Tally &tally, const DuelWireEvent &event) const;
    void endWithResults(const QString &matchId);
    void drop(const QString &matchId);
    double secondsRemaining(const Duel &duel) const;
    static QJsonObject tallyJson(const Tally &tally);

    BackendContext &context_;
    MatchHub &hub_;
    std::unique_ptr<ScriptedDuelPlay> scripted_;
    std::map<QString, Duel> duels_;
};
