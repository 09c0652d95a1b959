/*
 * Each race is a Race in races_, keyed by match id. It owns the match's problem sequence, a
 * repeating ticker for state updates and a scope that carries its one-off timers. A race moves
 * from start through the countdown timer to startRound, then to endRound (at the finish line or
 * when the clock runs out), then through the breather timer to nextRound. A decided endRound drops
 * the race and hands the result to the hub. Timer callbacks capture the match id, and the round
 * where it matters, and look the race up again, because a race can be dropped before they fire.
 */
#include "dev_backend/modules/online/race_game_server.h"

#include "app/core/services/app_clock.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/race_answer_reader.h"
#include "dev_backend/modules/online/race_problem_sequence.h"
#include "dev_backend/modules/online/scripted_race_play.h"
#include "fake_backend/fake_ws_server.h"

#include <QJsonArray>

#include <algorithm>

namespace {
const QString kRaceTie = QStringLiteral("tie");
} // namespace

RaceGameServer::Race::~Race()
{
    // The race may go from inside one of its own timers' calls: they go once that call has returned.
    if (ticker) {
        ticker->stop();
        // release() hands the timer to deleteLater, so the unique_ptr does not delete it on
        // return. Stopping it first keeps it from firing in the meantime.
        ticker.release()->deleteLater();
    }
    if (scope)
        scope->deleteLater();
}

RaceGameServer::RaceGameServer(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent)
    : context_(context), hub_(hub), scripted_(std::make_unique<ScriptedRacePlay>(context, hub, opponent, countdown))
{
    // Only answers are handled here. Gestures, forfeits and resumes reach this server through the
    // hub under the "race:" prefix.
    context.onWsEvent(QStringLiteral("race:submit_race_answer"), [this](const WsConnection &connection, const QJsonObject &envelope) {
        answerReceived(connection, envelope);
    });
}

RaceGameServer::~RaceGameServer()
{
    // Scopes are deleted and tickers destroyed at once, not later, so no timer can call into this
    // server after it is gone. The QPointer then reads null and the ticker is empty, so each ~Race
    // skips its deferred cleanup.
    for (auto &[id, race] : races_) {
        delete race->scope.data();
        race->ticker.reset();
    }
}

void RaceGameServer::start(const LiveMatch &match)
{
    auto race = std::make_unique<Race>();
    race->matchId = match.id;
    // The first player becomes "p1" and the second "p2"; value() gives an empty id for a missing
    // player.
    race->racers = {Racer{match.players.value(0), QStringLiteral("p1")}, Racer{match.players.value(1), QStringLiteral("p2")}};
    // Both racers read one sequence, built from the match id and seed; the topic only decides
    // whether it is algebra.
    race->problems = std::make_unique<RaceProblemSequence>(match.id, match.seed, match.topic == QStringLiteral("algebra"));
    race->scope = new QObject();
    race->ticker = context_.timers.createTimer();
    const QString matchId = match.id;
    // The ticker itself is the connection's context, so the connection ends with the timer. A tick
    // outside a round, or with no time left, sends nothing.
    QObject::connect(race->ticker.get(), &AppTimer::timeout, race->ticker.get(), [this, matchId]() {
        if (const Race *running = raceOf(matchId); running && running->phase == Phase::inRound && timeLeft(*running).count() > 0)
            sendState(*running);
    });
    Race &started = *race;
    races_[matchId] = std::move(race);
    // The callback captures the match id, not the Race, so a race dropped during the countdown is
    // skipped.
    context_.timers.singleShot(countdown, started.scope, [this, matchId]() {
        if (Race *running = raceOf(matchId))
            startRound(*running);
    });

    const QJsonObject initial = toJson(started.problems->at(0, context_.clock));
    for (const Racer &racer : started.racers) {
        const QString opponent = match.opponentOf(racer.userId);
        hub_.send(racer.userId, QStringLiteral("race:race_started"),
                  QJsonObject{{QStringLiteral("matchId"), matchId},
                              {QStringLiteral("myKey"), racer.key},
                              {QStringLiteral("opponentId"), opponent},
                              {QStringLiteral("opponentName"), hub_.playerName(opponent)},
                              {QStringLiteral("initialProblem"), initial}});
    }
}

RaceGameServer::Race *RaceGameServer::raceOf(const QString &matchId)
{
    const auto found = races_.find(matchId);
    return found == races_.end() ? nullptr : found->second.get();
}

RaceGameServer::Racer *RaceGameServer::racerOf(Race &race, const QString &userId)
{
    for (Racer &racer : race.racers)
        if (racer.userId == userId)
            return &racer;
    return nullptr;
}

std::chrono::milliseconds RaceGameServer::timeLeft(const Race &race) const
{
    if (race.phase == Phase::countdown)
        return roundTime;
    if (race.phase == Phase::breather)
        return std::chrono::milliseconds(0);
    // For example, a round started at 10,000 ms on the monotonic clock and read at 25,500 ms
    // leaves 60,000 − 15,500 = 44,500 ms. Read at 75,000 ms, the result would be −5,000, which is
    // clamped to 0.
    const auto left = roundTime - (context_.monotonic.elapsed() - race.roundStart);
    return std::clamp<std::chrono::milliseconds>(left, std::chrono::milliseconds(0), roundTime);
}

void RaceGameServer::startRound(Race &race)
{
    race.phase = Phase::inRound;
    race.roundStart = context_.monotonic.elapsed();
    for (Racer &racer : race.racers)
        racer.position = 0;
    race.ticker->start(tick);
    const QString matchId = race.matchId;
    const int round = race.round;
    // The captured round keeps an earlier round's timer from ending this one. If round 1 is won at
    // 40 s and round 2 starts at 45 s, round 1's timer fires at 60 s, sees round 2 and does
    // nothing.
    context_.timers.singleShot(roundTime, race.scope, [this, matchId, round]() {
        Race *running = raceOf(matchId);
        if (running && running->round == round && running->phase == Phase::inRound)
            endRound(*running);
    });
    sendState(race);
}

void RaceGameServer::sendState(const Race &race)
{
    const QJsonObject data{{QStringLiteral("matchId"), race.matchId},
                           {QStringLiteral("matchTimerMs"), static_cast<qint64>(timeLeft(race).count())},
                           {QStringLiteral("playerPositions"), QJsonObject{{race.racers[0].key, race.racers[0].position},
                                                                            {race.racers[1].key, race.racers[1].position}}}};
    for (const Racer &racer : race.racers)
        hub_.send(racer.userId, QStringLiteral("race:state_update"), data);
}

void RaceGameServer::answerReceived(const WsConnection &connection, const QJsonObject &envelope)
{
    const auto answer = readRaceAnswer(envelope.value(QStringLiteral("data")));
    if (!answer) {
        context_.log(QStringLiteral("race:submit_race_answer ignored: ") + answer.error());
        return;
    }
    Race *race = raceOf(answer->matchId);
    // The sender is the connection's learner, and the hub must still report the match running with
    // them in it.
    Racer *racer = race && hub_.runningMatch(answer->matchId, connection.user) ? racerOf(*race, connection.user) : nullptr;
    if (!racer) {
        context_.log(QStringLiteral("race:submit_race_answer ignored: not a running race of the sender"));
        return;
    }
    if (race->phase != Phase::inRound) {
        context_.log(QStringLiteral("race:submit_race_answer ignored: no round is running"));
        return;
    }
    // During a wrong answer's pause the racer still holds the same open problem, so further
    // answers are dropped, not queued.
    if (racer->wrongPending) {
        context_.log(QStringLiteral("race:submit_race_answer ignored: the last wrong answer's result is not sent yet"));
        return;
    }
    const MathProblem &open = race->problems->at(racer->problem, context_.clock);
    // Only the open problem counts. An answer that is repeated, or sent for another problem, is
    // ignored, so each racer gives one answer per result they are sent.
    if (answer->problemId != open.id) {
        context_.log(QStringLiteral("race:submit_race_answer ignored: not the sender's open problem"));
        return;
    }
    const bool correct = answer->chosenAnswer == open.correctAnswer;
    const QString matchId = race->matchId;
    if (!correct) {
        // A wrong answer moves no one, and its result waits for wrongPause; the state sent now
        // carries unchanged positions.
        racer->wrongPending = true;
        const QString userId = racer->userId;
        const int round = race->round;
        context_.timers.singleShot(wrongPause, race->scope, [this, matchId, userId, round]() { wrongPauseOver(matchId, userId, round); });
        sendState(*race);
        return;
    }
    // A right answer adds 10 m, or 7 m if any hint was used, capped at 100. At 95 m a plain right
    // answer gives min(100, 105) = 100.
    racer->position = std::min(finishLine, racer->position + (answer->hintsUsed > 0 ? hintedStep : rightStep));
    sendResult(*race, *racer, true);
    // The answerer may be the scripted opponent, answered within this call: look the race up again.
    race = raceOf(matchId);
    if (!race || race->phase != Phase::inRound)
        return;
    sendState(*race);
    // Reaching 100 m ends the round early, and the round check then voids the pending round-end
    // timer.
    if (std::any_of(race->racers.begin(), race->racers.end(), [](const Racer &r) { return r.position >= finishLine; }))
        endRound(*race);
}

void RaceGameServer::sendResult(Race &race, Racer &racer, bool correct)
{
    // The place advances before the send, so nextProblem is the newly opened problem and the
    // answered one can no longer match.
    ++racer.problem;
    hub_.send(racer.userId, QStringLiteral("race:answer_result"),
              QJsonObject{{QStringLiteral("matchId"), race.matchId},
                          {QStringLiteral("isCorrect"), correct},
                          {QStringLiteral("nextProblem"), toJson(race.problems->at(racer.problem, context_.clock))}});
}

void RaceGameServer::wrongPauseOver(const QString &matchId, const QString &userId, int round)
{
    Race *race = raceOf(matchId);
    Racer *racer = race ? racerOf(*race, userId) : nullptr;
    // A round that ended meanwhile sends the next problem with its own start.
    if (!racer || !racer->wrongPending || race->round != round || race->phase != Phase::inRound)
        return;
    racer->wrongPending = false;
    sendResult(*race, *racer, false);
}

void RaceGameServer::endRound(Race &race)
{
    race.ticker->stop();
    race.phase = Phase::breather;
    const Racer &p1 = race.racers[0];
    const Racer &p2 = race.racers[1];
    // The higher position wins the round; for example, 100 against 80 gives p1 the round. Equal
    // positions, including 0–0 when the clock runs out, give −1, a tie that adds no win.
    const int winner = p1.position > p2.position ? 0 : p2.position > p1.position ? 1 : -1;
    const QString label = winner < 0 ? kRaceTie : race.racers[std::size_t(winner)].key;
    if (winner >= 0)
        ++race.racers[std::size_t(winner)].wins;
    race.history << label;
    const QString matchId = race.matchId;
    const QJsonObject complete{{QStringLiteral("matchId"), matchId},
                               {QStringLiteral("roundWinner"), label},
                               {QStringLiteral("round"), race.round},
                               {QStringLiteral("playerPositions"), QJsonObject{{p1.key, p1.position}, {p2.key, p2.position}}}};
    // Players and wins are copied because drop below destroys the Race that p1 and p2 refer to.
    const QStringList players{p1.userId, p2.userId};
    const int p1Wins = p1.wins;
    const int p2Wins = p2.wins;
    // The match is decided at two wins or after round 3. The sequence p1, tie, p2 ends after round
    // 3 at 1–1, a draw with a null winnerId; p1, p1 ends after round 2.
    const bool decided = p1Wins >= 2 || p2Wins >= 2 || race.round >= maxRounds;
    if (!decided) {
        // The breather timer is set before the sends, so nothing after them reads `race` again.
        context_.timers.singleShot(breather, race.scope, [this, matchId]() {
            if (Race *running = raceOf(matchId))
                nextRound(*running);
        });
    }
    for (const QString &player : players)
        hub_.send(player, QStringLiteral("race:round_complete"), complete);
    if (!decided)
        return;
    const QJsonValue winnerId = p1Wins > p2Wins   ? QJsonValue(players[0])
                                : p2Wins > p1Wins ? QJsonValue(players[1])
                                                  : QJsonValue(QJsonValue::Null);
    // The race is dropped before the conclusion, so a timer still pending finds no race and
    // scripted play is stopped before the result goes out.
    drop(matchId);
    hub_.conclude(matchId, QStringLiteral("race:match_results"),
                  QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("winnerId"), winnerId}});
}

void RaceGameServer::nextRound(Race &race)
{
    ++race.round;
    for (Racer &racer : race.racers) {
        ++racer.problem; // a fresh problem for the new round
        // Cleared so that a wrong answer pending from the last round cannot block the new one; its
        // timer is void anyway through the round check.
        racer.wrongPending = false;
    }
    // Each racer gets their own next problem, since the two may stand at different places in the
    // sequence.
    for (const Racer &racer : race.racers)
        hub_.send(racer.userId, QStringLiteral("race:start_next_round"),
                  QJsonObject{{QStringLiteral("matchId"), race.matchId},
                              {QStringLiteral("round"), race.round},
                              {QStringLiteral("nextProblem"), toJson(race.problems->at(racer.problem, context_.clock))}});
    if (Race *running = raceOf(race.matchId))
        startRound(*running);
}

void RaceGameServer::resume(const LiveMatch &match, const QString &userId)
{
    Race *race = raceOf(match.id);
    Racer *asker = race ? racerOf(*race, userId) : nullptr;
    // An unknown match, or an asker who does not race in it, gets "server_restart".
    if (!asker) {
        hub_.send(userId, QStringLiteral("race:resume_failed"),
                  QJsonObject{{QStringLiteral("matchId"), match.id}, {QStringLiteral("reason"), QStringLiteral("server_restart")}});
        return;
    }
    // Between rounds the racer waits for the next round's start; before the first, the round is still whole.
    const QString phase = race->phase == Phase::breather ? QStringLiteral("breather") : QStringLiteral("in_round");
    hub_.send(userId, QStringLiteral("race:resume_state"),
              QJsonObject{{QStringLiteral("matchId"), race->matchId},
                          {QStringLiteral("myKey"), asker->key},
                          {QStringLiteral("roundWinnersHistory"), QJsonArray::fromStringList(race->history)},
                          {QStringLiteral("phase"), phase},
                          {QStringLiteral("currentRound"), race->round},
                          {QStringLiteral("roundTimeRemainingMs"), static_cast<qint64>(timeLeft(*race).count())},
                          {QStringLiteral("playerPositions"), QJsonObject{{race->racers[0].key, race->racers[0].position},
                                                                           {race->racers[1].key, race->racers[1].position}}},
                          {QStringLiteral("currentProblem"), toJson(race->problems->at(asker->problem, context_.clock))}});
}

void RaceGameServer::stopped(const LiveMatch &match) { drop(match.id); }

void RaceGameServer::drop(const QString &matchId)
{
    // Erasing runs ~Race, which defers deleting the timers; an unknown id erases nothing.
    races_.erase(matchId);
    scripted_->stop(matchId);
}
