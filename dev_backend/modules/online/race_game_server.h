#pragma once

#include "dev_backend/modules/online/match_game_server.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

class AppTimer;
class MatchHub;
class RaceProblemSequence;
class ScriptedOpponent;
class ScriptedRacePlay;
struct BackendContext;
struct WsConnection;

// Runs speed races: "race:race_started" to each racer (the challenger is "p1"), the first 60 s round 3 s later.
// Both racers answer one problem sequence of the match in order, each at their own pace; a right answer moves
// the racer 10 m (7 m with hints), and every answer gets "race:answer_result" with the racer's next problem.
// "race:state_update" (clock and positions) goes to both after each answer and every second. A round ends at
// 100 m or when its clock runs out (ahead wins, level ties) with "race:round_complete"; the next starts 5 s
// later with "race:start_next_round". Two round wins, or three rounds, end the match at once with
// "race:match_results" (the winner's user id, null for a draw). Only an answer to the racer's open problem
// counts, so a racer answers at most once per result they were sent, however quick; and a wrong answer's
// result (with the next problem) goes out only `wrongPause` later, answers meanwhile ignored, so guessing is
// slower than answering. "race:send_gesture" goes
// over as "race:opponent_gesture". A frame counts for the connection's learner and only in a race they run; a
// malformed one is logged and ignored. Forfeits and resumes arrive through the hub; the scripted opponent plays
// its side (ScriptedRacePlay).
class RaceGameServer final : public MatchGameServer {
public:
    static constexpr std::chrono::seconds countdown{3};
    static constexpr std::chrono::seconds roundTime{60};
    static constexpr std::chrono::seconds breather{5};
    static constexpr std::chrono::seconds tick{1};
    // Well inside the pages' own 3 s lock after a wrong answer: an honest racer never waits for it.
    static constexpr std::chrono::milliseconds wrongPause{1000};
    static constexpr int finishLine = 100;
    static constexpr int rightStep = 10;
    static constexpr int hintedStep = 7;
    static constexpr int maxRounds = 3;

    RaceGameServer(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent);
    ~RaceGameServer() override;

    void start(const LiveMatch &match) override;
    QString eventPrefix() const override { return QStringLiteral("race:"); }
    void resume(const LiveMatch &match, const QString &userId) override;
    void stopped(const LiveMatch &match) override;

private:
    enum class Phase { countdown, inRound, breather };
    struct Racer {
        QString userId;
        QString key; // "p1" for the challenger, "p2"
        std::size_t problem = 0; // the open problem's place in the sequence
        int position = 0;
        int wins = 0;
        bool wrongPending = false; // a wrong answer's result waits out its pause
    };
    struct Race {
        QString matchId;
        std::array<Racer, 2> racers;
        std::unique_ptr<RaceProblemSequence> problems;
        Phase phase = Phase::countdown;
        int round = 1;
        QStringList history; // "p1", "p2" or "tie" per decided round
        std::chrono::milliseconds roundStart{0}; // on the monotonic clock
        QPointer<QObject> scope;                // owns the race's one-off timers
        std::unique_ptr<AppTimer> ticker;
        ~Race();
    };

    void answerReceived(const WsConnection &connection, const QJsonObject &envelope);
    void startRound(Race &race);
    void endRound(Race &race);
    void nextRound(Race &race);
    void sendState(const Race &race);
    // The racer's result after their answer to the open problem: the next one becomes open and is sent.
    void sendResult(Race &race, Racer &racer, bool correct);
    void wrongPauseOver(const QString &matchId, const QString &userId, int round);
    std::chrono::milliseconds timeLeft(const Race &race) const;
    Race *raceOf(const QString &matchId);
    static Racer *racerOf(Race &race, const QString &userId);
    void drop(const QString &matchId);

    BackendContext &context_;
    MatchHub &hub_;
    std::unique_ptr<ScriptedRacePlay> scripted_;
    std::map<QString, std::unique_ptr<Race>> races_;
};
