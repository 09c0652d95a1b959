#include "tests/dev_backend/live_play_fixture.h"

#include "app/core/domain/multiplayer/match_seed.h"
#include "app/core/domain/seeded_random.h"
#include "app/features/games/maths_challenge/data/maths_repository_impl.h"
#include "app/features/games/maths_challenge/domain/services/band_problem.h"
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"
#include "app/features/games/maths_challenge/domain/services/race_resume_snapshot.h"
#include "dev_backend/modules/online/race_game_server.h"
#include "dev_backend/modules/online/race_problem_sequence.h"
#include "dev_backend/modules/online/scripted_race_play.h"

#include <QJsonArray>

#include <map>

using namespace std::chrono_literals;

class RaceGameServerTest : public LivePlayFixture {
protected:
    // The program's own race repository on the learner's connection: answers, gestures, forfeits and resumes go
    // out as the race screen sends them.
    MathsRepositoryImpl &repository(Learner &learner)
    {
        auto &made = repositories[learner.ws.get()];
        if (!made)
            made = std::make_unique<MathsRepositoryImpl>(MathsRepositoryImpl::Dependencies{
                learner.ws, nullptr, std::shared_ptr<TimerFactory>(time, time.get()), std::shared_ptr<WallClock>(time, time.get())});
        return *made;
    }

    // Challenge, accept and both acks: the race's id, with "race:race_started" sent to both.
    QString startRace(Learner &challenger, Learner &target, bool algebra = false)
    {
        QJsonObject body = challengeBody(target.id, QStringLiteral("speed_race"));
        if (algebra)
            body.insert(QStringLiteral("topic"), QStringLiteral("algebra"));
        return startMatch(challenger, target, body, QStringLiteral("race:race_started"));
    }
    QString startRaceWithBot(Learner &learner)
    {
        return startMatchWithBot(learner, QStringLiteral("speed_race"), QStringLiteral("race:race_started"));
    }
    static qint64 seedOf(const Learner &learner)
    {
        return matchSeed(learner.dataOf(QStringLiteral("match_ready")).last().value(QStringLiteral("seed"))).value();
    }

    // The problem the learner was last given: at the start, with an answer's result or with a new round.
    static MathProblem openProblem(const Learner &learner)
    {
        for (auto it = learner.events.crbegin(); it != learner.events.crend(); ++it) {
            const QString event = it->value(QStringLiteral("event")).toString();
            const QJsonObject data = it->value(QStringLiteral("data")).toObject();
            if (event == QLatin1String("race:race_started"))
                return mathProblemFromJson(data.value(QStringLiteral("initialProblem")).toObject());
            if (event == QLatin1String("race:answer_result") || event == QLatin1String("race:start_next_round"))
                return mathProblemFromJson(data.value(QStringLiteral("nextProblem")).toObject());
        }
        return {};
    }
    static QString wrongOption(const MathProblem &problem)
    {
        for (const QString &option : problem.options)
            if (option != problem.correctAnswer)
                return option;
        return {};
    }
    // Answers the open problem and waits for the result (a wrong answer's comes after its pause).
    QJsonObject answer(Learner &learner, const QString &matchId, bool right, int hints = 0)
    {
        const MathProblem open = openProblem(learner);
        const int before = learner.dataOf(QStringLiteral("race:answer_result")).size();
        const int states = learner.dataOf(QStringLiteral("race:state_update")).size();
        repository(learner).submitRaceAnswer(
            matchId, AttemptResult{.problemId = open.id, .chosenAnswer = right ? open.correctAnswer : wrongOption(open), .timeMs = 1200, .hintsUsed = hints});
        if (!right) {
            // The positions go out at once, the result after the pause.
            EXPECT_TRUE(receives(learner, QStringLiteral("race:state_update"), states + 1));
            backendTime->advance(RaceGameServer::wrongPause);
        }
        EXPECT_TRUE(receives(learner, QStringLiteral("race:answer_result"), before + 1));
        return learner.dataOf(QStringLiteral("race:answer_result")).value(before);
    }
    // Lets frames already sent arrive: false when `event` did not come to `learner` meanwhile.
    static QJsonObject positions(int p1, int p2)
    {
        return QJsonObject{{QStringLiteral("p1"), p1}, {QStringLiteral("p2"), p2}};
    }
    static QJsonObject lastState(const Learner &learner) { return learner.dataOf(QStringLiteral("race:state_update")).last(); }
    // Every frame the learner got for the match reads as the program's race events (no wrong-shape frame).
    static void expectReadable(const Learner &learner)
    {
        for (const QJsonObject &e : learner.events) {
            const QString event = e.value(QStringLiteral("event")).toString();
            if (event.startsWith(QLatin1String("race:")) && event != QLatin1String("race:resume_state")) {
                EXPECT_NO_THROW(MathsRepositoryImpl::parseRaceEvent(event, e.value(QStringLiteral("data")))) << event.toStdString();
            }
        }
    }

    std::map<VantrelWsService *, std::unique_ptr<MathsRepositoryImpl>> repositories;
};

TEST_F(RaceGameServerTest, TheRaceStartsBothRacersOnOneProblemSequenceOfTheMatchSeed)
{
    connect(*sam);
    connect(*kai);
    // Sam may race algebra (an advanced learner); Kai challenges with easy additions.
    runTask(sam->api->put(QStringLiteral("/users/me"), QJsonObject{{QStringLiteral("ageCategory"), QStringLiteral("advanced")}}));
    for (const bool algebra : {false, true}) {
        backendTime->advance(11s);
        Learner &challenger = algebra ? *sam : *kai;
        Learner &target = algebra ? *kai : *sam;
        const QString matchId = startRace(challenger, target, algebra);
        const QJsonObject mine = challenger.dataOf(QStringLiteral("race:race_started")).last();
        const QJsonObject theirs = target.dataOf(QStringLiteral("race:race_started")).last();
        EXPECT_EQ(mine.value(QStringLiteral("matchId")), matchId);
        EXPECT_EQ(mine.value(QStringLiteral("myKey")), QStringLiteral("p1"));
        EXPECT_EQ(theirs.value(QStringLiteral("myKey")), QStringLiteral("p2"));
        EXPECT_EQ(mine.value(QStringLiteral("opponentName")), target.id == sam->id ? QStringLiteral("Sam Demo") : QStringLiteral("Kai Demo"));
        EXPECT_EQ(mine.value(QStringLiteral("initialProblem")), theirs.value(QStringLiteral("initialProblem")));

        // The problems are the generators' own from one SeededRandom of the seed, in order: the challenger
        // answers two, the target then meets the same second problem.
        SeededRandom random(seedOf(challenger));
        const auto expected = [&] {
            return algebra ? bandProblem(PlayerLevel::challenger, 2, random, QuestionTopic::algebra, 0.0, *time)
                           : MathsGenerator::generateEasyProblem(random, *time);
        };
        const MathProblem first = expected();
        const MathProblem second = expected();
        const MathProblem started = openProblem(challenger);
        EXPECT_EQ(started.text, first.text);
        EXPECT_EQ(started.options, first.options);
        EXPECT_EQ(started.correctAnswer, first.correctAnswer);
        EXPECT_EQ(started.text.contains(u'\n'), algebra);
        backendTime->advance(RaceGameServer::countdown);
        answer(challenger, matchId, true);
        EXPECT_EQ(openProblem(challenger).text, second.text);
        EXPECT_EQ(openProblem(challenger).options, second.options);
        answer(target, matchId, false);
        EXPECT_EQ(openProblem(target), openProblem(challenger));
        challenger.ws->send(QStringLiteral("race:forfeit"), QJsonObject{{QStringLiteral("matchId"), matchId}});
        EXPECT_TRUE(receives(target, QStringLiteral("match_forfeited"), target.dataOf(QStringLiteral("match_forfeited")).size() + 1));
    }
}

TEST_F(RaceGameServerTest, RoundsEndAtTheFinishOrTheClockAndTwoWinsOrThreeRoundsDecide)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startRace(*sam, *kai);

    // An answer during the countdown is early: nothing moves. The round opens 3 s after the start, to both at once.
    repository(*sam).submitRaceAnswer(matchId, AttemptResult{.problemId = openProblem(*sam).id, .chosenAnswer = openProblem(*sam).correctAnswer});
    EXPECT_TRUE(waitUntil([&] { return !backendLog.filter(QStringLiteral("no round is running")).isEmpty(); }));
    backendTime->advance(2999ms);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:state_update"), 1));
    backendTime->advance(1ms);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:state_update")));
    EXPECT_EQ(lastState(*kai), (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("matchTimerMs"), 60000},
                                            {QStringLiteral("playerPositions"), positions(0, 0)}}));
    EXPECT_TRUE(sam->dataOf(QStringLiteral("race:answer_result")).isEmpty());

    // Right +10 m, right with hints +7 m, wrong nothing; each answer gets a result and both hear the positions.
    EXPECT_EQ(answer(*sam, matchId, true).value(QStringLiteral("isCorrect")), true);
    EXPECT_EQ(answer(*kai, matchId, true, 2).value(QStringLiteral("isCorrect")), true);
    EXPECT_EQ(answer(*kai, matchId, false).value(QStringLiteral("isCorrect")), false);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:state_update"), 4));
    EXPECT_EQ(lastState(*sam).value(QStringLiteral("playerPositions")), positions(10, 7));
    // The clock ticks every second (the wrong answer's pause held the first).
    backendTime->advance(1s);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:state_update"), 6));
    EXPECT_EQ(lastState(*sam).value(QStringLiteral("matchTimerMs")), 58000);

    // Sam reaches 100 m: round 1 is Sam's ("p1"), to both; the next round starts 5 s later from 0.
    for (int i = 0; i < 9; ++i)
        answer(*sam, matchId, true);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:round_complete")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:round_complete")).first().value(QStringLiteral("roundWinner")), QStringLiteral("p1"));
    // Between rounds an answer does not count.
    repository(*kai).submitRaceAnswer(matchId, AttemptResult{.problemId = openProblem(*kai).id, .chosenAnswer = openProblem(*kai).correctAnswer});
    EXPECT_TRUE(waitUntil([&] { return backendLog.filter(QStringLiteral("no round is running")).size() == 2; }));
    ASSERT_TRUE(arrivesAfter(5000ms, *sam, QStringLiteral("race:start_next_round")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:start_next_round")));
    ASSERT_TRUE(waitUntil([&] { return lastState(*sam).value(QStringLiteral("matchTimerMs")) == 60000; }));
    EXPECT_EQ(lastState(*sam).value(QStringLiteral("playerPositions")), positions(0, 0));

    // Round 2 runs out of time with Kai ahead: "p2" at exactly 60 s.
    answer(*kai, matchId, true, 1);
    ASSERT_TRUE(arrivesAfter(60000ms, *sam, QStringLiteral("race:round_complete"), 2));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:round_complete")).last().value(QStringLiteral("roundWinner")), QStringLiteral("p2"));

    // Round 3, level at 0 s: a tie, and three rounds decide a drawn match at once.
    backendTime->advance(5s);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:start_next_round"), 2));
    backendTime->advance(60s);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:match_results")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:match_results")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:round_complete")).last().value(QStringLiteral("roundWinner")), QStringLiteral("tie"));
    const QJsonObject results{{QStringLiteral("matchId"), matchId}, {QStringLiteral("winnerId"), QJsonValue(QJsonValue::Null)}};
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:match_results")).first(), results);
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:match_results")).first(), results);
    expectReadable(*sam);
    expectReadable(*kai);

    // Ended: the clock is gone, a resume gets the results again, and both may race again.
    const int ticks = sam->dataOf(QStringLiteral("race:state_update")).size();
    repository(*kai).requestResume(matchId);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:match_results"), 2));
    backendTime->advance(11s);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:state_update"), ticks + 1));

    // Two wins end the match after two rounds, with the winner's user id.
    const QString second = startRace(*sam, *kai);
    backendTime->advance(RaceGameServer::countdown);
    for (int round = 1; round <= 2; ++round) {
        answer(*kai, second, true);
        backendTime->advance(60s);
        ASSERT_TRUE(receives(*sam, QStringLiteral("race:round_complete"), 3 + round));
        backendTime->advance(5s);
    }
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:match_results"), 2));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:match_results")).last().value(QStringLiteral("winnerId")), kai->id);
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:start_next_round")).size(), 3);
}

TEST_F(RaceGameServerTest, FramesNamingAnotherProblemOrMatchOrMalformedChangeNothing)
{
    connect(*sam);
    connect(*kai);
    const QString samMatch = startRaceWithBot(*sam);
    const QString kaiMatch = startRaceWithBot(*kai);
    backendTime->advance(RaceGameServer::countdown);
    const MathProblem samOpen = openProblem(*sam);
    const MathProblem kaiOpen = openProblem(*kai);
    const auto frame = [&](const char *key, const QJsonValue &value) {
        const QJsonObject data{{QStringLiteral("matchId"), samMatch}, {QStringLiteral("problemId"), samOpen.id},
                               {QStringLiteral("chosenAnswer"), samOpen.correctAnswer}, {QStringLiteral("timeTakenMs"), 900},
                               {QStringLiteral("hintsUsed"), 0}};
        return withField(data, key, value);
    };
    const RefusedFrame frames[] = {
        {"not an object", QJsonArray{samMatch}},
        {"no match", frame("matchId", QJsonValue::Undefined)},
        {"no problem", frame("problemId", QJsonValue::Undefined)},
        {"answer as a number", frame("chosenAnswer", 42)},
        {"answer too long", frame("chosenAnswer", QStringLiteral("marker-answer-42").repeated(8))},
        {"hints 4", frame("hintsUsed", 4)},
        {"hints 1.5", frame("hintsUsed", 1.5)},
        {"time as text", frame("timeTakenMs", QStringLiteral("900"))},
        {"time negative", frame("timeTakenMs", -1)},
        {"another learner's race", frame("matchId", kaiMatch)},
        {"another race's problem", frame("problemId", kaiOpen.id)},
        {"a later problem", frame("problemId", QString(samOpen.id).replace(QStringLiteral("-q0"), QStringLiteral("-q3")))},
        {"an unknown race", frame("matchId", QStringLiteral("match-nobody-knows"))},
    };
    for (const auto &f : frames)
        sam->ws->send(QStringLiteral("race:submit_race_answer"), f.data);
    // Kai's own answer in Kai's race, naming Sam as its player, counts for Kai alone.
    QJsonObject kaiAnswer = frame("matchId", kaiMatch);
    kaiAnswer.insert(QStringLiteral("problemId"), kaiOpen.id);
    kaiAnswer.insert(QStringLiteral("chosenAnswer"), kaiOpen.correctAnswer);
    kaiAnswer.insert(QStringLiteral("playerId"), sam->id);
    kai->ws->send(QStringLiteral("race:submit_race_answer"), kaiAnswer);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:answer_result")));
    // Then Sam's good frame: the first answer result Sam gets is for it.
    sam->ws->send(QStringLiteral("race:submit_race_answer"), frame("hintsUsed", 1));
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:answer_result")));
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:answer_result"), 2));
    repository(*sam).requestResume(samMatch);
    repository(*kai).requestResume(kaiMatch);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:resume_state")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:resume_state")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:resume_state")).first().value(QStringLiteral("playerPositions")), positions(7, 0));
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:resume_state")).first().value(QStringLiteral("playerPositions")), positions(10, 0));

    expectRefusalsLogged(*sam, QStringLiteral("race"), QStringLiteral("submit_race_answer"), std::size(frames),
                         QStringLiteral("marker-answer-42"), samMatch, kaiMatch, QStringLiteral("wave"));
}

TEST_F(RaceGameServerTest, ADroppedRacerResumesWithinTheWindowElseForfeitsAndARestartForgetsTheRace)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startRace(*sam, *kai);
    backendTime->advance(RaceGameServer::countdown);
    answer(*kai, matchId, false);
    for (int i = 0; i < 10; ++i)
        answer(*sam, matchId, true);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:round_complete")));

    // Kai drops between rounds and is back 2 s later: the snapshot holds the history in keys, the pause, and
    // Kai's own open problem; Sam hears Kai left and came back.
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_reconnecting")));
    backendTime->advance(2s);
    connect(*kai);
    repository(*kai).requestResume(matchId);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:resume_state")));
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_reconnected")));
    const QJsonObject paused = kai->dataOf(QStringLiteral("race:resume_state")).first();
    EXPECT_EQ(paused, (QJsonObject{{QStringLiteral("matchId"), matchId},
                                   {QStringLiteral("myKey"), QStringLiteral("p2")},
                                   {QStringLiteral("roundWinnersHistory"), QJsonArray{QStringLiteral("p1")}},
                                   {QStringLiteral("phase"), QStringLiteral("breather")},
                                   {QStringLiteral("currentRound"), 1},
                                   {QStringLiteral("roundTimeRemainingMs"), 0},
                                   {QStringLiteral("playerPositions"), positions(100, 0)},
                                   {QStringLiteral("currentProblem"), toJson(openProblem(*kai))}}));
    EXPECT_EQ(readRaceResumeSnapshot(paused, QStringLiteral("p2")).roundWinners, QStringList{QStringLiteral("OPPONENT")});

    // Round 2 is level when its clock runs out; 10 s into round 3 Sam asks: a running round, "tie" in the history.
    backendTime->advance(3s + 60s + 5s + 10s);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:start_next_round"), 2));
    repository(*sam).requestResume(matchId);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:resume_state")));
    const QJsonObject running = sam->dataOf(QStringLiteral("race:resume_state")).first();
    EXPECT_EQ(running.value(QStringLiteral("phase")), QStringLiteral("in_round"));
    EXPECT_EQ(running.value(QStringLiteral("currentRound")), 3);
    EXPECT_EQ(running.value(QStringLiteral("roundTimeRemainingMs")), 50000);
    EXPECT_EQ(running.value(QStringLiteral("currentProblem")).toObject(), toJson(openProblem(*sam)));
    const RaceResumeSnapshot seen = readRaceResumeSnapshot(running, std::nullopt);
    EXPECT_EQ(seen.roundWinners, (QStringList{QStringLiteral("YOU"), QStringLiteral("TIE")}));
    EXPECT_EQ(seen.matchTimer, 50);

    // Kai drops again and stays away 15 s: Kai forfeits, the race's clock stops, Kai's late resume has expired.
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_reconnecting"), 2));
    ASSERT_TRUE(arrivesAfter(15000ms, *sam, QStringLiteral("match_forfeited")));
    const int ticks = sam->dataOf(QStringLiteral("race:state_update")).size();
    backendTime->advance(60s);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:state_update"), ticks + 1));
    EXPECT_TRUE(sam->dataOf(QStringLiteral("race:round_complete")).size() == 2);
    connect(*kai);
    repository(*kai).requestResume(matchId);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:resume_failed")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:resume_failed")).first().value(QStringLiteral("reason")), QStringLiteral("session_expired"));

    // A restarted backend knows no race: a resume fails with "server_restart".
    const QString running2 = [&] {
        backendTime->advance(11s);
        const QString id = startRace(*sam, *kai);
        backendTime->advance(RaceGameServer::countdown);
        return id;
    }();
    repositories.clear();
    sam.reset();
    kai.reset();
    startBackend();
    kai = personal(QStringLiteral("kai.demo@vantrel.test"), QStringLiteral("demo-pass-3"));
    connect(*kai);
    repository(*kai).requestResume(running2);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:resume_failed")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:resume_failed")).first(),
              (QJsonObject{{QStringLiteral("matchId"), running2}, {QStringLiteral("reason"), QStringLiteral("server_restart")}}));
}

TEST_F(RaceGameServerTest, TheScriptedOpponentRacesItsSideAtItsPaceAndWavesBack)
{
    connect(*sam);
    const QString matchId = startRaceWithBot(*sam);
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:race_started")).first().value(QStringLiteral("opponentName")), ScriptedOpponent::kName);

    // It thinks at least 2.5 s once the round is open.
    backendTime->advance(RaceGameServer::countdown + ScriptedRacePlay::fastest - ScriptedRacePlay::waveBack - 1ms);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:state_update"), 2));
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:state_update"), 3));

    // A wave is answered with a wave 1 s later.
    repository(*sam).sendGesture(matchId, QStringLiteral("wave"));
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:opponent_gesture"), 1));
    backendTime->advance(ScriptedRacePlay::waveBack - 1ms);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:opponent_gesture"), 1));
    backendTime->advance(1ms);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:opponent_gesture")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:opponent_gesture")).first().value(QStringLiteral("gesture")), QStringLiteral("wave"));

    // Sam never answers: it wins two rounds and the match, all on the fake clock. It moves 7 or 10 m per answer
    // (the finish caps the last step), at most one answer each 2.5 s, and never in the pauses.
    for (int i = 0; i < 2 * 65; ++i)
        backendTime->advance(1s);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:match_results")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:match_results")).first().value(QStringLiteral("winnerId")), bot);
    QStringList winners;
    for (const QJsonObject &round : sam->dataOf(QStringLiteral("race:round_complete")))
        winners << round.value(QStringLiteral("roundWinner")).toString();
    EXPECT_EQ(winners, (QStringList{QStringLiteral("p2"), QStringLiteral("p2")}));
    int last = 0;
    int moves = 0;
    for (const QJsonObject &state : sam->dataOf(QStringLiteral("race:state_update"))) {
        const int at = state.value(QStringLiteral("playerPositions")).toObject().value(QStringLiteral("p2")).toInt();
        EXPECT_EQ(state.value(QStringLiteral("playerPositions")).toObject().value(QStringLiteral("p1")), 0);
        if (at > last) {
            EXPECT_TRUE(at - last == 7 || at - last == 10 || at == RaceGameServer::finishLine) << at - last;
            ++moves;
        }
        last = at;
    }
    EXPECT_GE(moves, 10); // at least 70 m in the first round (or it ended at 100 m), and more in the second
    expectReadable(*sam);
    // Nothing runs on once the match is over.
    const int ticks = sam->dataOf(QStringLiteral("race:state_update")).size();
    backendTime->advance(10s);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:state_update"), ticks + 1));
}

TEST_F(RaceGameServerTest, AQuickAnswerToTheNextProblemCountsAndOnlyTheOpenProblemIsAnswered)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startRace(*sam, *kai);
    backendTime->advance(RaceGameServer::countdown);
    const auto submit = [&](Learner &learner, const MathProblem &problem) {
        repository(learner).submitRaceAnswer(matchId, AttemptResult{.problemId = problem.id, .chosenAnswer = problem.correctAnswer});
    };
    // A double tap: the first answer's result shows the next problem, and the second tap lands on it 50 ms later.
    // Both get a result, each with the problem after.
    const MathProblem first = openProblem(*sam);
    submit(*sam, first);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:answer_result")));
    const MathProblem second = openProblem(*sam);
    backendTime->advance(50ms);
    submit(*sam, second);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:answer_result"), 2));
    EXPECT_TRUE(sam->dataOf(QStringLiteral("race:answer_result")).last()[QStringLiteral("nextProblem")][QStringLiteral("id")]
                    .toString()
                    .endsWith(QStringLiteral("-q2")));

    // A client repeating answers to problems it already answered, at once: each is dropped as not its open problem,
    // draws nothing, and the other racer keeps their own pace.
    for (int i = 0; i < 20; ++i)
        submit(*sam, i % 2 ? first : second);
    submit(*kai, openProblem(*kai));
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:answer_result")));
    EXPECT_TRUE(waitUntil([&] { return backendLog.filter(QStringLiteral("not the sender's open problem")).size() == 20; }));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:answer_result")).size(), 2);
    // Its open problem still counts at once.
    submit(*sam, openProblem(*sam));
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:answer_result"), 3));
}

TEST_F(RaceGameServerTest, AWrongAnswersResultComesAfterAPauseAndAnswersToProblemsNotYetSentAreIgnored)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startRace(*sam, *kai);
    backendTime->advance(RaceGameServer::countdown);
    // A client that knows how problems are made and named: it answers the next ones right, before they are sent.
    RaceProblemSequence sequence(matchId, seedOf(*sam), false);
    const auto submit = [&](const MathProblem &problem, const QString &chosen) {
        repository(*sam).submitRaceAnswer(matchId, AttemptResult{.problemId = problem.id, .chosenAnswer = chosen});
    };
    const MathProblem first = openProblem(*sam);
    submit(first, wrongOption(first));
    for (std::size_t next = 1; next <= 10; ++next)
        submit(sequence.at(next, *time), sequence.at(next, *time).correctAnswer);
    submit(first, first.correctAnswer);
    ASSERT_TRUE(waitUntil([&] { return backendLog.filter(QStringLiteral("result is not sent yet")).size() == 11; }));
    EXPECT_EQ(lastState(*sam).value(QStringLiteral("playerPositions")), positions(0, 0));

    // The result, with the next problem, once the pause is over; from there that problem counts.
    backendTime->advance(RaceGameServer::wrongPause - 1ms);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("race:answer_result"), 1));
    backendTime->advance(1ms);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:answer_result")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("race:answer_result")).first().value(QStringLiteral("isCorrect")), false);
    EXPECT_EQ(openProblem(*sam).id, sequence.at(1, *time).id);
    submit(openProblem(*sam), openProblem(*sam).correctAnswer);
    ASSERT_TRUE(receives(*sam, QStringLiteral("race:answer_result"), 2));
    EXPECT_TRUE(waitUntil([&] { return lastState(*sam).value(QStringLiteral("playerPositions")) == positions(RaceGameServer::rightStep, 0); }));

    // A round that ends during a pause sends the next problem with the next round, and no late result.
    const int kaiStates = kai->dataOf(QStringLiteral("race:state_update")).size();
    repository(*kai).submitRaceAnswer(matchId, AttemptResult{.problemId = openProblem(*kai).id, .chosenAnswer = wrongOption(openProblem(*kai))});
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:state_update"), kaiStates + 1));
    for (int i = 0; i < 9; ++i)
        answer(*sam, matchId, true);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:round_complete")));
    const int results = kai->dataOf(QStringLiteral("race:answer_result")).size();
    backendTime->advance(RaceGameServer::breather);
    ASSERT_TRUE(receives(*kai, QStringLiteral("race:start_next_round")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:answer_result")).size(), results);
    answer(*kai, matchId, true);
    EXPECT_EQ(kai->dataOf(QStringLiteral("race:answer_result")).last().value(QStringLiteral("isCorrect")), true);
}
