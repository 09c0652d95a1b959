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
class ScriptedOpponent;
struct BackendContext;
struct WsConnection;

// Runs Raduza Dired duels: "ninja:match_found" to both players, a 3 s countdown, then 60 s of play. Each
// learner's "ninja:batch_events" are tallied for that learner (score, combo, lives; hits, wrong answers and
// landed blocks) and relayed to the other as "ninja:opponent_event"; "ninja:send_gesture" goes over as
// "ninja:opponent_gesture". "ninja:match_results" (winner by score, none on a tie; p1 the challenger) ends the
// duel when both players sent "game_over", when both are out of lives, or 2 s after the 60 s. A frame counts for
// the connection's learner and only in a duel they play; a malformed one is logged and ignored. The scripted
// opponent plays its side (ScriptedDuelPlay).
class DuelGameServer final : public MatchGameServer {
public:
    static constexpr std::chrono::seconds countdown{3};
    static constexpr std::chrono::seconds playTime{60};
    static constexpr std::chrono::seconds resultsGrace{2};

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
    void endWithResults(const QString &matchId);
    void drop(const QString &matchId);
    double secondsRemaining(const Duel &duel) const;
    static QJsonObject tallyJson(const Tally &tally);

    BackendContext &context_;
    MatchHub &hub_;
    std::unique_ptr<ScriptedDuelPlay> scripted_;
    std::map<QString, Duel> duels_;
};
