/*
 * Drives a maths race controller against a fake WebSocket server on fake time, checking how it
 * starts, counts down, takes answers and hints, tallies rounds, ends, resumes after a lost
 * connection and is torn down. The fixture builds a real start gate and repository on the
 * fixture's service and time source, then a controller whose analytics callback records each event
 * as a "{key=value, ...}" string. Tests push server frames with fromServer, move time with
 * advance, and poll with waitUntil or drain before reading state(), counts of sent events,
 * analytics and the recorder's plays and syncs. Parameterised suites run a table of cases through
 * one test body each.
 */
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/maths_challenge/data/maths_repository_impl.h"
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"
#include "app/features/games/maths_challenge/presentation/controllers/race_game_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/maths_repository_provider.h"
#include "app/features/games/maths_challenge/presentation/providers/race_game_providers.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/counting_play_recorder.h"

#include <QJsonArray>

using namespace std::chrono_literals;

namespace {

// The local user's id, returned by both the userId and sessionUserId callbacks; a round winner
// equal to it is labelled YOU, as in ThreeRoundsDraw.
const QString kRaceMe = QStringLiteral("pupil-1");

// Builds a server problem whose correct answer is also the first of its four options; tests vary
// the id and sometimes the answer, while the text is the same for every problem.
QJsonObject raceProblemJson(const QString &id, const QString &answer = QStringLiteral("21"))
{
    return QJsonObject{{"id", id}, {"text", "10 + 11 = ?"}, {"options", QJsonArray{answer, "20", "22", "31"}},
                       {"correctAnswer", answer}};
}

} // namespace

// A race controller on a real repository and gate over the fake server, on fake time. The server answers every
// acknowledgement with `startData` (the race r1, this player p1, problem s1) unless a test clears
// answerHandshake.
class RaceGameControllerTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        // The aliasing constructor shares ownership with the fixture's time object and views it as
        // a TimerFactory, so gate, repository and controller all run on the same fake clock.
        auto timers = std::shared_ptr<TimerFactory>(time, time.get());
        gate = std::make_shared<MatchStartGate>(service, timers);
        repository = std::make_shared<MathsRepositoryImpl>(MathsRepositoryImpl::Dependencies{
            .service = service, .gate = gate, .timers = timers, .wallClock = std::shared_ptr<WallClock>(time, time.get())});
        makeController();
        // Only match_ready_ack envelopes get a reply, and only while answerHandshake is true;
        // tests that want the start to time out or be aborted clear it before starting.
        server.setOnEnvelope([this](const QJsonObject &envelope) {
            if (envelope.value("event").toString() != QLatin1String("match_ready_ack") || !answerHandshake)
                return;
            QJsonObject data = startData;
            // The reply echoes the acknowledged matchId unless startData names its own, so the
            // default payload, which has none, still reaches the race being started.
            if (!data.contains("matchId"))
                data.insert("matchId", envelope.value("data").toObject().value("matchId"));
            server.sendEvent("race:race_started", data);
        });
    }
    // Releases the controller explicitly and clears any dispatcher error hook set during the test.
    void TearDown() override
    {
        controller.reset();
        setDispatcherErrorHook({});
    }
    void makeController()
    {
        // userId and sessionUserId read the fixture fields when called, so a test can change uid
        // or sessionUser after construction.
        controller = std::make_unique<RaceGameController>(RaceGameController::Dependencies{
            .repository = repository,
            .service = service,
            .userId = [this] { return uid; },
            .clock = std::shared_ptr<AppClock>(time, time.get()),
            .timers = std::shared_ptr<TimerFactory>(time, time.get()),
            .sessionUserId = [this] { return sessionUser; },
            .recorder = recorder,
            .analytics = [this](const QString &name, const QVariantMap &parameters) {
                // QVariantMap keeps its keys sorted, so parameters always appear alphabetically,
                // e.g. hints_used, is_correct, time_to_answer_ms.
                QStringList fields;
                for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
                    fields << it.key() + QLatin1Char('=') + it.value().toString();
                // Stored as the event name and a brace-wrapped string such as {hints_used=1,
                // is_correct=true, time_to_answer_ms=4500}; QVariant turns booleans into true or
                // false.
                analyticsLog << std::pair(name, QLatin1Char('{') + fields.join(QStringLiteral(", ")) + QLatin1Char('}'));
            }});
    }

    const RaceGameData &state() const { return controller->state(); }
    // initializeMatch runs as a guarded task; the default seed 42 is the one
    // ABarePayloadGivesTheDefaultsAndASeededLocalProblem replays to predict the local problem.
    void start(std::optional<std::int64_t> seed = 42) { spawnGuarded(controller->initializeMatch("r1", seed)); }
    void startCounting()
    {
        // Connecting first lets the handshake run; the race_started reply is what moves the
        // controller into the countdown.
        connectAndConfirm();
        start();
        ASSERT_TRUE(waitUntil([&] { return state().status == RaceStatus::countdown; }));
    }
    void startPlaying()
    {
        startCounting();
        // The countdown lasts three seconds of fake time and the tests expect play to begin
        // exactly then.
        time->advance(3s);
        ASSERT_EQ(state().status, RaceStatus::playing);
    }
    void fromServer(const QString &event, QJsonObject data = {})
    {
        // Fills in matchId r1 unless the caller sets one, so tests can send frames naming another
        // match and check they are ignored.
        if (!data.contains("matchId"))
            data.insert("matchId", "r1");
        server.sendEvent(event, data);
    }
    // The parameters of each analytics event of that name, in order, as "{key=value, ...}".
    QStringList analytics(const QString &name) const
    {
        QStringList out;
        for (const auto &[event, parameters] : analyticsLog)
            if (event == name)
                out << parameters;
        return out;
    }
    void loseConnectionAndReturn()
    {
        // Counts race:resume sends before dropping the connection so the final wait sees a new
        // request rather than an earlier one.
        const int before = sent("race:resume");
        server.resetConnection();
        ASSERT_TRUE(waitUntil([&] { return state().isReconnecting; }));
        // 1250 ms of fake time is moved after the controller reports reconnecting; the helper
        // relies on the reconnection and the resume request happening within that span.
        time->advance(1250ms);
        ASSERT_TRUE(waitUntil([&] { return sent("race:resume") > before; }));
    }
    void resumeWith(QJsonObject data)
    {
        // Sends the snapshot for r1 and treats leaving the reconnecting state as the sign it was
        // applied.
        fromServer("race:resume_state", data);
        ASSERT_TRUE(waitUntil([&] { return !state().isReconnecting; }));
    }
    void endRound(const QString &winner)
    {
        // Waits on the length of roundWinners rather than on status, since a round's end may move
        // to breather or, when it decides the match, to results.
        const int before = static_cast<int>(state().roundWinners.size());
        fromServer("race:round_complete", {{"roundWinner", winner}});
        ASSERT_TRUE(waitUntil([&] { return state().roundWinners.size() > before; }));
    }

    std::shared_ptr<MatchStartGate> gate;
    std::shared_ptr<MathsRepositoryImpl> repository;
    // Counts plays and syncs; finished races in these tests expect each to reach exactly one.
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::unique_ptr<RaceGameController> controller;
    // Optional so a test can present no user; both default to kRaceMe.
    std::optional<QString> uid = kRaceMe;
    std::optional<QString> sessionUser = kRaceMe;
    // The default race_started payload: player key p1, an opponent name and the first problem s1;
    // tests may replace it before starting.
    QJsonObject startData{{"myKey", "p1"}, {"opponentName", "Zed"}, {"initialProblem", raceProblemJson("s1")}};
    // When false the server never answers the acknowledgement, leaving the start to time out or be
    // aborted.
    bool answerHandshake = true;
    QList<std::pair<QString, QString>> analyticsLog;
};

// ---- start ------------------------------------------------------------------------------------------------

struct RaceStartFailureCase {
    const char *name;
    // Whether the socket is connected before the start; when false the 15 s timeout is expected to
    // report offline rather than opponentDidNotJoin.
    bool connected;
    // When set, the test waits for the acknowledgement and then sends match_aborted with this
    // reason.
    std::optional<QString> abortReason;
    QJsonObject payload; // answered when there is no abort and it is not empty
    MatchStartError expected;
};
class RaceStartFailureTest : public RaceGameControllerTest, public testing::WithParamInterface<RaceStartFailureCase> {};

TEST_P(RaceStartFailureTest, AFailedStartBecomesItsErrorAndTheStatusStaysSearching)
{
    const RaceStartFailureCase &c = GetParam();
    // An empty payload means no reply at all; a non-empty one is sent but cannot be read as a
    // valid start.
    answerHandshake = !c.payload.isEmpty();
    startData = c.payload;
    if (c.connected)
        connectAndConfirm();
    start();
    start(); // a second start while the first waits does nothing
    if (c.abortReason) {
        // The abort is sent only after the acknowledgement, so it arrives while the gate is still
        // waiting.
        ASSERT_TRUE(waitUntil([&] { return sent("match_ready_ack") == 1; }));
        fromServer("match_aborted", {{"reason", *c.abortReason}});
    } else if (c.payload.isEmpty()) {
        // Fifteen seconds of fake time are enough for the test to expect the start to give up;
        // cases with a reply need no time to pass.
        time->advance(15s);
    }
    ASSERT_TRUE(waitUntil([&] { return state().startError.has_value(); }));
    EXPECT_EQ(*state().startError, c.expected);
    EXPECT_EQ(state().status, RaceStatus::searching);
    EXPECT_LE(sent("match_ready_ack"), 1);
    // Every case, abort included, expects one matchmaking_started and one matchmaking_timeout of
    // type private, even though start was called twice.
    EXPECT_EQ(analytics("matchmaking_started").size(), 1);
    EXPECT_EQ(analytics("matchmaking_timeout"), QStringList{"{type=private}"});
}
// The two payload rows do reach the controller, yet the expected error is opponentDidNotJoin, the
// same as a connected timeout.
INSTANTIATE_TEST_SUITE_P(
    Table, RaceStartFailureTest,
    testing::Values(
        RaceStartFailureCase{"TimeOutWhileConnected", true, std::nullopt, {}, MatchStartError::opponentDidNotJoin},
        RaceStartFailureCase{"TimeOutWhileOffline", false, std::nullopt, {}, MatchStartError::offline},
        RaceStartFailureCase{"AbortedNoProblems", true, QStringLiteral("no_problems"), {}, MatchStartError::noProblems},
        RaceStartFailureCase{"InitialProblemNotAnObject", true, std::nullopt,
                             QJsonObject{{"matchId", "r1"}, {"initialProblem", "s1"}}, MatchStartError::opponentDidNotJoin},
        RaceStartFailureCase{"InitialProblemUnreadable", true, std::nullopt,
                             QJsonObject{{"matchId", "r1"}, {"initialProblem", QJsonObject{{"id", 3}}}},
                             MatchStartError::opponentDidNotJoin}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceGameControllerTest, ABarePayloadGivesTheDefaultsAndASeededLocalProblem)
{
    // Only duelId is sent: the name falls back to Opponent, no player key is stored, and the first
    // problem is generated locally.
    startData = QJsonObject{{"duelId", "r1"}};
    startCounting();
    EXPECT_EQ(state().duelId, std::optional<QString>("r1"));
    EXPECT_EQ(state().opponentName, QStringLiteral("Opponent"));
    EXPECT_EQ(state().myPlayerKey, std::nullopt);
    EXPECT_EQ(state().countdownTimer, 3);
    // Reseeding with the same 42 that start() passed and drawing one easy problem against the same
    // fake time must reproduce the controller's problem text and options.
    MathsGenerator::initializeSeed(42);
    const MathProblem expected = MathsGenerator::generateEasyProblem(*time);
    ASSERT_TRUE(state().currentProblem);
    EXPECT_EQ(state().currentProblem->text, expected.text) << "drawn from the match seed";
    EXPECT_EQ(state().currentProblem->options, expected.options);
}

TEST_F(RaceGameControllerTest, DisposedDuringTheHandshakeWritesNothing)
{
    answerHandshake = false;
    connectAndConfirm();
    start();
    ASSERT_TRUE(waitUntil([&] { return sent("match_ready_ack") == 1; }));
    // The race_started frame arrives after dispose, and the state must still equal a default
    // RaceGameData with no play recorded.
    controller->dispose();
    fromServer("race:race_started", startData);
    drain();
    EXPECT_EQ(state(), RaceGameData{});
    EXPECT_EQ(recorder->plays, 0);
}

TEST_F(RaceGameControllerTest, CountdownThenPlayAndRaceMessagesCountOnlyOnceItEnds)
{
    startCounting();
    EXPECT_EQ(state().opponentName, QStringLiteral("Zed"));
    EXPECT_EQ(state().currentProblem->id, QStringLiteral("s1"));
    // A state update during the countdown is expected not to move the timer or position; the test
    // later still reads 60 and 0.
    fromServer("race:state_update", {{"matchTimerMs", 5000}, {"playerPositions", QJsonObject{{"p1", 50}}}});
    drain();
    // Samples status and countdown once a second: 3, 2, 1, then playing with the countdown left at
    // 1.
    QList<std::pair<RaceStatus, int>> seen{{state().status, state().countdownTimer}};
    for (int i = 0; i < 3; ++i) {
        time->advance(1s);
        seen << std::pair(state().status, state().countdownTimer);
    }
    EXPECT_EQ(seen, (QList<std::pair<RaceStatus, int>>{
                        {RaceStatus::countdown, 3}, {RaceStatus::countdown, 2}, {RaceStatus::countdown, 1}, {RaceStatus::playing, 1}}));
    EXPECT_EQ(state().matchTimer, 60) << "not seen before play";
    EXPECT_EQ(state().playerPosition, 0);
    // matchTimerMs 41000 becomes matchTimer 41, and positions are read by key, p1 being this
    // player per startData and p2 the opponent.
    fromServer("race:state_update", {{"matchTimerMs", 41000}, {"playerPositions", QJsonObject{{"p1", 20}, {"p2", 30}}}});
    ASSERT_TRUE(waitUntil([&] { return state().matchTimer == 41; }));
    EXPECT_EQ(std::pair(state().playerPosition, state().opponentPosition), std::pair(20, 30));
}

// ---- answers, hints and the question clock -----------------------------------------------------------------

TEST_F(RaceGameControllerTest, AnAnswerLocksUntilTheServerMovesOnOrThreeSecondsPass)
{
    startPlaying();
    // 1.5 s of play plus the 3 s countdown gives timeTakenMs 4500, because the first problem is
    // timed from when it was loaded.
    time->advance(1500ms);
    // One hint before answering is reported as hintsUsed 1 in both the frame and the analytics
    // event.
    controller->useHint();
    controller->submitAnswer("21");
    controller->submitAnswer("20"); // locked
    EXPECT_EQ(state().selectedAnswer, std::optional<QString>("21"));
    ASSERT_TRUE(waitUntil([&] { return sent("race:submit_race_answer") == 1; }));
    EXPECT_EQ(lastSent("race:submit_race_answer"),
              (QJsonObject{{"matchId", "r1"}, {"problemId", "s1"}, {"chosenAnswer", "21"}, {"timeTakenMs", 4500}, {"hintsUsed", 1}}))
        << "the first problem's time includes the countdown";
    EXPECT_EQ(analytics("answer_submitted"), QStringList{"{hints_used=1, is_correct=true, time_to_answer_ms=4500}"});

    // A result without a next problem keeps the lock; 3 s after the submission it opens with the warning.
    fromServer("race:answer_result", {{"isCorrect", true}});
    ASSERT_TRUE(waitUntil([&] { return analytics("question_answered_correctly").size() == 1; }));
    EXPECT_EQ(analytics("question_answered_correctly"), QStringList{"{time_ms=4500}"});
    time->advance(2999ms);
    EXPECT_TRUE(state().selectedAnswer);
    time->advance(1ms);
    EXPECT_FALSE(state().selectedAnswer);
    EXPECT_TRUE(LogCapture::contains("RaceGame: Answer timeout! Server dropped packet. Unlocking UI."));
    // After the unlock the same problem s1 can be answered again, producing a second submission.
    controller->submitAnswer("20");
    ASSERT_TRUE(waitUntil([&] { return sent("race:submit_race_answer") == 2; }));
    EXPECT_EQ(lastSent("race:submit_race_answer").value("problemId"), QJsonValue("s1"));

    // The next problem opens unlocked with no hints and its own 30 s.
    fromServer("race:answer_result", {{"isCorrect", false}, {"nextProblem", raceProblemJson("s2", "7")}});
    ASSERT_TRUE(waitUntil([&] { return state().currentProblem->id == QLatin1String("s2"); }));
    EXPECT_FALSE(state().selectedAnswer);
    EXPECT_EQ(state().activeHintLevel, 0);
    EXPECT_EQ(analytics("question_answered_correctly").size(), 1) << "a wrong answer is not counted";
    // Thirty seconds after s2 arrived: at 29999 ms nothing is sent, at 30000 ms the controller
    // selects an empty answer and submits it with time_to_answer_ms 30000.
    time->advance(29999ms);
    EXPECT_EQ(sent("race:submit_race_answer"), 2);
    time->advance(1ms);
    EXPECT_EQ(state().selectedAnswer, std::optional<QString>(""));
    ASSERT_TRUE(waitUntil([&] { return sent("race:submit_race_answer") == 3; }));
    EXPECT_EQ(lastSent("race:submit_race_answer").value("chosenAnswer"), QJsonValue(""));
    EXPECT_EQ(analytics("answer_submitted").last(), QStringLiteral("{hints_used=0, is_correct=false, time_to_answer_ms=30000}"));
}

TEST_F(RaceGameControllerTest, TheFirstProblemTimesOutThirtySecondsAfterItWasLoaded)
{
    startPlaying();
    // The first problem loaded at the start of the 3 s countdown, so its 30 s run out 27 s into
    // play: 26999 ms is not yet, 27000 ms is.
    time->advance(26999ms);
    EXPECT_FALSE(state().selectedAnswer);
    time->advance(1ms);
    EXPECT_EQ(state().selectedAnswer, std::optional<QString>(""));
}

TEST_F(RaceGameControllerTest, HintsOnlyWhilePlayingAndAtMostThree)
{
    startCounting();
    // During the countdown a hint does nothing.
    controller->useHint();
    EXPECT_EQ(state().activeHintLevel, 0);
    time->advance(3s);
    // Five requests while playing stop at level 3.
    for (int i = 0; i < 5; ++i)
        controller->useHint();
    EXPECT_EQ(state().activeHintLevel, 3);
    drain();
    EXPECT_EQ(sent("race:submit_race_answer"), 0) << "hints send nothing";
}

TEST_F(RaceGameControllerTest, AnUnreadableEventChangesNothingAndLaterOnesStillCount)
{
    startPlaying();
    const RaceGameData before = state();
    // Three unreadable frames: nextProblem as a string, winnerId as a number, matchTimerMs as
    // text; the state after one readable update must equal the earlier snapshot with only
    // matchTimer changed to 12.
    fromServer("race:answer_result", {{"nextProblem", "s2"}});
    fromServer("race:match_results", {{"winnerId", 5}});
    fromServer("race:state_update", {{"matchTimerMs", "soon"}});
    fromServer("race:state_update", {{"matchTimerMs", 12000}});
    ASSERT_TRUE(waitUntil([&] { return state().matchTimer == 12; }));
    EXPECT_EQ(state(), before.copyWith({.matchTimer = 12}));
    EXPECT_EQ(recorder->plays, 0);
}

// ---- rounds and the end ------------------------------------------------------------------------------------

struct RaceRoundsCase {
    const char *name;
    QStringList winners; // as the server names them, one a round
    // The label the controller should store for each round: YOU, OPPONENT or TIE.
    QStringList labels;
    // Whether the match ends within these rounds; the loop stops as soon as status is no longer
    // breather.
    bool decided;
    // The result parameter expected on match_completed when decided.
    QString result;
};
class RaceRoundsTest : public RaceGameControllerTest, public testing::WithParamInterface<RaceRoundsCase> {};

TEST_P(RaceRoundsTest, RoundsAreLabelledAndTalliedUntilTheMatchIsDecided)
{
    const RaceRoundsCase &c = GetParam();
    startPlaying();
    for (qsizetype i = 0; i < c.winners.size(); ++i) {
        endRound(c.winners[i]);
        // A deciding round moves straight to results instead of a breather, which ends the loop.
        if (state().status != RaceStatus::breather)
            break;
        EXPECT_EQ(state().breatherTimer, 5);
        // Seven seconds covers the five-second breather count and more; the timer stays at 0 and
        // status at breather until start_next_round arrives.
        time->advance(7s);
        EXPECT_EQ(state().breatherTimer, 0) << "counts to 0 and waits for the server";
        EXPECT_EQ(state().status, RaceStatus::breather);
        // Next problem ids r2, r3 follow the round number i + 2.
        fromServer("race:start_next_round", {{"nextProblem", raceProblemJson(QStringLiteral("r%1").arg(i + 2))}});
        ASSERT_TRUE(waitUntil([&] { return state().status == RaceStatus::playing; }));
        EXPECT_EQ(state().currentRound, i + 2);
        EXPECT_EQ(state().matchTimer, 60);
    }
    EXPECT_EQ(state().roundWinners, c.labels);
    EXPECT_EQ(state().status, c.decided ? RaceStatus::results : RaceStatus::playing);
    EXPECT_EQ(analytics("match_completed"),
              c.decided ? QStringList{QStringLiteral("{result=%1}").arg(c.result)} : QStringList{});
    if (!c.decided)
        return;
    // Recording waits 10 s after the decision: nothing at 9999 ms, one play and one sync at 10000
    // ms.
    time->advance(9999ms);
    EXPECT_EQ(recorder->plays, 0);
    time->advance(1ms);
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
}
// ThreeRoundsDraw labels this user's uid YOU, another id OPPONENT and tie TIE; TiesCountAsRounds
// treats TIE and tie alike, so two ties and a win end as a draw; DrawIsTheOpponent expects DRAW to
// count as an opponent round, giving a loss; OneRoundEach stays undecided and playing.
INSTANTIATE_TEST_SUITE_P(
    Table, RaceRoundsTest,
    testing::Values(RaceRoundsCase{"TwoWinsByKey", {"p1", "p1"}, {"YOU", "YOU"}, true, "win"},
                    RaceRoundsCase{"ThreeRoundsDraw", {"pupil-1", "u-2", "tie"}, {"YOU", "OPPONENT", "TIE"}, true, "draw"},
                    RaceRoundsCase{"TiesCountAsRounds", {"TIE", "tie", "p1"}, {"TIE", "TIE", "YOU"}, true, "draw"},
                    RaceRoundsCase{"DrawIsTheOpponent", {"DRAW", "p2"}, {"OPPONENT", "OPPONENT"}, true, "loss"},
                    RaceRoundsCase{"OneRoundEach", {"p2", "pupil-1"}, {"OPPONENT", "YOU"}, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceGameControllerTest, ANextRoundWithoutAProblemGetsALocalOne)
{
    startPlaying();
    endRound("p2");
    // start_next_round without nextProblem; the controller is expected to generate a problem whose
    // id begins gen_.
    fromServer("race:start_next_round");
    ASSERT_TRUE(waitUntil([&] { return state().status == RaceStatus::playing; }));
    EXPECT_TRUE(state().currentProblem->id.startsWith("gen_")) << state().currentProblem->id.toStdString();
    EXPECT_EQ(state().currentRound, 2);
}

TEST_F(RaceGameControllerTest, TheResultsFrameAndTheFinishTimerFinishOnce)
{
    startPlaying();
    endRound("p1");
    fromServer("race:start_next_round");
    endRound("p1");
    ASSERT_EQ(state().status, RaceStatus::results);
    // A results frame after the rounds decided the match adds its own match_completed event with
    // winnerId, after the rounds' result=win.
    fromServer("race:match_results", {{"winnerId", kRaceMe}});
    ASSERT_TRUE(waitUntil([&] { return state().matchWinnerId.has_value(); }));
    EXPECT_EQ(analytics("match_completed"), (QStringList{"{result=win}", "{winnerId=pupil-1}"}));
    // After the 10 s finish a further results frame is ignored and the play is still recorded only
    // once.
    time->advance(10s);
    fromServer("race:match_results", {{"winnerId", QJsonValue::Null}});
    drain();
    EXPECT_EQ(state().matchWinnerId, std::optional<QString>(kRaceMe)) << "nothing is received after the finish";
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
}

TEST_F(RaceGameControllerTest, ADrawnResultsFrameEndsARunningRace)
{
    startPlaying();
    // A null winnerId is a draw: status results, no winner, analytics winnerId=draw, and one play
    // read without advancing time.
    fromServer("race:match_results", {{"winnerId", QJsonValue::Null}});
    ASSERT_TRUE(waitUntil([&] { return state().status == RaceStatus::results; }));
    EXPECT_EQ(state().matchWinnerId, std::nullopt);
    EXPECT_EQ(analytics("match_completed"), QStringList{"{winnerId=draw}"});
    EXPECT_EQ(recorder->plays, 1);
}

struct RaceLeaveDecidedCase {
    const char *name;
    // True to destroy the controller, false to call resetGame on it.
    bool dispose;
};
class RaceLeaveDecidedTest : public RaceGameControllerTest, public testing::WithParamInterface<RaceLeaveDecidedCase> {};

TEST_P(RaceLeaveDecidedTest, ADecidedRaceLeftBeforeTheFinishStillRecordsTheDayAndSendsNothing)
{
    startPlaying();
    endRound("p1");
    fromServer("race:start_next_round");
    endRound("p1");
    ASSERT_EQ(state().status, RaceStatus::results);
    // Four of the ten seconds pass before leaving; the rest then runs out with no controller or a
    // reset one, and one play and sync are still expected with no forfeit sent.
    time->advance(4s);
    if (GetParam().dispose)
        controller.reset();
    else
        controller->resetGame();
    time->advance(10s);
    drain();
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
    EXPECT_EQ(sent("race:forfeit"), 0);
    EXPECT_TRUE(analytics("match_forfeited").isEmpty());
    if (controller) {
        // After a reset the controller remains and its state is back to default.
        EXPECT_EQ(state(), RaceGameData{});
    }
}
INSTANTIATE_TEST_SUITE_P(Table, RaceLeaveDecidedTest,
                         testing::Values(RaceLeaveDecidedCase{"Reset", false}, RaceLeaveDecidedCase{"Disposal", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Declared ahead so the case's callback can take the fixture by reference.
class RaceResetTest;
struct RaceResetCase {
    const char *name;
    // Runs on the fixture before resetGame to reach the state under test.
    std::function<void(RaceResetTest &)> before;
    // Expected count of race:forfeit sends.
    int forfeits;
};
// Public wrappers let the table's lambdas, which are not members, reach the fixture's protected
// helpers.
class RaceResetTest : public RaceGameControllerTest, public testing::WithParamInterface<RaceResetCase> {
public:
    void serverSays(const QString &event, QJsonObject data) { fromServer(event, std::move(data)); }
    bool until(const std::function<bool()> &condition) { return waitUntil(condition); }
    const RaceGameData &raceState() const { return state(); }
    void toPlay() { startPlaying(); }
    void toCountdown() { startCounting(); }
};

TEST_P(RaceResetTest, ResetForfeitsOnlyARunningRaceAndFinishesOnce)
{
    const RaceResetCase &c = GetParam();
    c.before(*this);
    controller->resetGame();
    drain();
    EXPECT_EQ(sent("race:forfeit"), c.forfeits);
    if (c.forfeits) {
        EXPECT_EQ(lastSent("race:forfeit"), (QJsonObject{{"matchId", "r1"}}));
    }
    // match_forfeited with reason local_user_quit is expected exactly when one forfeit is sent.
    EXPECT_EQ(analytics("match_forfeited").contains("{reason=local_user_quit}"), c.forfeits == 1);
    EXPECT_EQ(state(), RaceGameData{});
    // Every case, a countdown reset included, ends with one play and one sync.
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
}
// A reset during the countdown forfeits; after the opponent forfeited, which already ends the race
// in results, it does not; after an abort during play it does.
INSTANTIATE_TEST_SUITE_P(
    Table, RaceResetTest,
    testing::Values(
        RaceResetCase{"DuringTheCountdown", [](RaceResetTest &t) { t.toCountdown(); }, 1},
        RaceResetCase{"AfterTheOpponentForfeited",
                      [](RaceResetTest &t) {
                          t.toPlay();
                          t.serverSays("match_forfeited", {});
                          ASSERT_TRUE(t.until([&] { return t.raceState().opponentForfeited; }));
                      },
                      0},
        RaceResetCase{"AfterAnAbort",
                      [](RaceResetTest &t) {
                          t.toPlay();
                          t.serverSays("match_aborted", {{"reason", "server_error"}});
                          ASSERT_TRUE(t.until([&] { return t.raceState().startError.has_value(); }));
                          // The abort is expected to set startError while leaving status at
                          // playing.
                          EXPECT_EQ(t.raceState().status, RaceStatus::playing);
                      },
                      1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceGameControllerTest, TheOpponentsForfeitAndAbortsOfThisRaceEndIt)
{
    startPlaying();
    // Frames naming another match are ignored; only the forfeit that defaults to r1 ends the race.
    fromServer("match_forfeited", {{"matchId", "other"}});
    fromServer("match_aborted", {{"matchId", "other"}, {"reason", "server_error"}});
    fromServer("match_forfeited");
    ASSERT_TRUE(waitUntil([&] { return state().status == RaceStatus::results; }));
    EXPECT_TRUE(state().opponentForfeited);
    EXPECT_EQ(analytics("match_forfeited"), QStringList{"{reason=opponent_disconnected}"});
    // After the opponent's forfeit finished the race, a later abort leaves startError unset.
    fromServer("match_aborted", {{"reason", "server_error"}});
    drain();
    EXPECT_FALSE(state().startError) << "finished: nothing more is received";
    EXPECT_EQ(recorder->plays, 1);
}

// ---- gestures ---------------------------------------------------------------------------------------------

TEST_F(RaceGameControllerTest, WavesAreSpacedOnTheMeasuredClockAndBubblesClearAfterThreeSeconds)
{
    controller->sendWaveGesture(); // no race yet
    startCounting();
    controller->sendWaveGesture(); // the first wave passes at once
    EXPECT_EQ(state().playerGesture, std::optional<QString>("wave"));
    // Moving the wall clock an hour back shows the spacing follows the measured clock rather than
    // wall time: the wave at 2.9 s is still refused.
    time->setWallClock(time->now().addSecs(-3600));
    time->advance(2900ms);
    controller->sendWaveGesture();
    // The bubble clears 3 s after the first wave: at 2999 ms it shows, at 3000 ms it is gone.
    time->advance(99ms);
    EXPECT_EQ(state().playerGesture, std::optional<QString>("wave"));
    time->advance(1ms);
    EXPECT_EQ(state().playerGesture, std::nullopt);
    controller->sendWaveGesture(); // 3.0 s after the first
    EXPECT_EQ(state().playerGesture, std::optional<QString>("wave"));
    drain();
    // Two sends: the first wave and the one at 3.0 s; the call before the race and the refused one
    // sent nothing.
    EXPECT_EQ(sent("race:send_gesture"), 2);
    EXPECT_EQ(lastSent("race:send_gesture"), (QJsonObject{{"matchId", "r1"}, {"gesture", "wave"}}));

    time->advance(3s); // play began; the gesture subscription is in
    // The opponent's gesture carries matchId any and still shows, so the test expects no match
    // filter on it.
    fromServer("race:opponent_gesture", {{"matchId", "any"}, {"gesture", "wave"}});
    ASSERT_TRUE(waitUntil([&] { return state().opponentGesture.has_value(); }));
    time->advance(3s);
    EXPECT_EQ(state().opponentGesture, std::nullopt);
}

// ---- connection, resume and the opponent's connection ------------------------------------------------------

TEST_F(RaceGameControllerTest, ALostConnectionWhileSearchingAbortsAndATimeOutThenSaysOffline)
{
    // With no reply the search stays open when the connection drops.
    answerHandshake = false;
    connectAndConfirm();
    start();
    ASSERT_TRUE(waitUntil([&] { return sent("match_ready_ack") == 1; }));
    // Dropping the connection during the search sets connectionLostError, and the later 15 s
    // timeout is reported as offline.
    service->disconnect();
    ASSERT_TRUE(waitUntil([&] { return state().connectionLostError; }));
    EXPECT_TRUE(LogCapture::contains("RaceGame: Disconnected during search. Aborting."));
    time->advance(15s);
    ASSERT_TRUE(waitUntil([&] { return state().startError.has_value(); }));
    EXPECT_EQ(*state().startError, MatchStartError::offline);
}

TEST_F(RaceGameControllerTest, AResumeInRoundCountsDownAndHandlesWhatArrivedMeanwhileInOrder)
{
    startPlaying();
    loseConnectionAndReturn();
    EXPECT_TRUE(state().isReconnecting);
    EXPECT_EQ(lastSent("race:resume"), (QJsonObject{{"matchId", "r1"}}));
    // The snapshot's key p2 differs from the stored p1: its history and positions are read by p2,
    // so p1's round is OPPONENT and positions 40 and 10 are this player's and the opponent's,
    // while myPlayerKey stays p1.
    resumeWith({{"myKey", "p2"},
                {"roundWinnersHistory", QJsonArray{"p1"}},
                {"phase", "in_round"},
                {"currentRound", 2},
                {"roundTimeRemainingMs", 20500},
                {"playerPositions", QJsonObject{{"p1", 10}, {"p2", 40}}},
                {"currentProblem", raceProblemJson("s9")}});
    EXPECT_TRUE(LogCapture::contains("RaceGameController: Re-hydrated state from authoritative snapshot."));
    EXPECT_EQ(state().status, RaceStatus::countdown);
    EXPECT_EQ(state().countdownTimer, 3);
    EXPECT_EQ(state().roundWinners, QStringList{"OPPONENT"}) << "history read from the message's key p2";
    EXPECT_EQ(state().myPlayerKey, std::optional<QString>("p1")) << "the stored key is kept";
    EXPECT_EQ(state().currentRound, 2);
    // 20500 ms remaining is shown as 21.
    EXPECT_EQ(state().matchTimer, 21);
    EXPECT_EQ(std::pair(state().playerPosition, state().opponentPosition), std::pair(40, 10));
    EXPECT_EQ(state().currentProblem->id, QStringLiteral("s9"));

    // Held during the countdown, handled in arrival order when it ends.
    fromServer("race:state_update", {{"matchTimerMs", 18000}, {"playerPositions", QJsonObject{{"p1", 50}, {"p2", 60}}}});
    fromServer("race:round_complete", {{"roundWinner", "p1"}});
    drain();
    EXPECT_EQ(state().matchTimer, 21);
    EXPECT_EQ(state().roundWinners.size(), 1);
    // The resumed countdown takes the full 3 s; at 2 s the held frames still wait, at 3 s they
    // apply in order and the round end moves to breather.
    time->advance(2s);
    EXPECT_EQ(state().status, RaceStatus::countdown);
    time->advance(1s);
    EXPECT_EQ(state().status, RaceStatus::breather);
    EXPECT_EQ(state().matchTimer, 18);
    // Held frames use the stored key p1: position 50 is this player's and the round winner p1 is
    // YOU.
    EXPECT_EQ(state().playerPosition, 50) << "the race's own key p1 places it";
    EXPECT_EQ(state().roundWinners, (QStringList{"OPPONENT", "YOU"})) << "a live round by the race's own key";
}

TEST_F(RaceGameControllerTest, AResumeIntoAPausePlaysOnWithoutAProblemAndNoTime)
{
    startPlaying();
    loseConnectionAndReturn();
    // A breather phase resumes as playing with no problem, no time and no selection, and the next
    // round's problem then arrives normally.
    resumeWith({{"phase", "breather"}});
    EXPECT_EQ(state().status, RaceStatus::playing);
    EXPECT_EQ(state().currentProblem, std::nullopt);
    EXPECT_EQ(state().matchTimer, 0);
    EXPECT_EQ(state().selectedAnswer, std::nullopt);
    fromServer("race:start_next_round", {{"nextProblem", raceProblemJson("n2")}});
    ASSERT_TRUE(waitUntil([&] { return state().currentRound == 2; }));
    EXPECT_EQ(state().currentProblem->id, QStringLiteral("n2"));
}

class RaceEarlyResumeTest : public RaceGameControllerTest, public testing::WithParamInterface<const char *> {};

TEST_P(RaceEarlyResumeTest, AResumeDuringTheInitialCountdownStillInstallsTheRaceSubscriptionsOnce)
{
    startCounting();
    loseConnectionAndReturn();
    resumeWith({{"phase", GetParam()}});
    time->advance(3s);
    ASSERT_EQ(state().status, RaceStatus::playing);
    endRound("p2");
    drain();
    // One label after one round end shows the round subscriptions were installed once, although
    // both the resume and the countdown's end could install them.
    EXPECT_EQ(state().roundWinners, QStringList{"OPPONENT"}) << "one subscription, one label";
}
INSTANTIATE_TEST_SUITE_P(Table, RaceEarlyResumeTest, testing::Values("in_round", "round_results"));

TEST_F(RaceGameControllerTest, TheOldQuestionClockNeverTimesOutAResumedProblem)
{
    startPlaying();
    // Ten seconds into the first problem; its 30 s clock would fire within the next 30 s if it
    // were still running, yet no empty answer goes out for s9.
    time->advance(10s);
    loseConnectionAndReturn();
    resumeWith({{"phase", "round_results"}, {"currentProblem", raceProblemJson("s9")}});
    time->advance(30s);
    drain();
    EXPECT_EQ(state().selectedAnswer, std::nullopt);
    EXPECT_EQ(sent("race:submit_race_answer"), 0);
}

TEST_F(RaceGameControllerTest, AnUnreadableResumeStateChangesNothingAndTheNextOneCounts)
{
    startPlaying();
    loseConnectionAndReturn();
    // currentRound 12.5 is not a whole number and the other frame names another match, so both
    // leave the race reconnecting in round 1.
    fromServer("race:resume_state", {{"phase", "breather"}, {"currentRound", 12.5}});
    fromServer("race:resume_state", {{"matchId", "other"}, {"phase", "breather"}});
    drain();
    EXPECT_TRUE(state().isReconnecting);
    EXPECT_EQ(state().currentRound, 1);
    resumeWith({{"phase", "breather"}, {"currentRound", 2}});
    EXPECT_EQ(state().currentRound, 2);
}

struct RaceResumeFailedCase {
    const char *name;
    QJsonObject data;
    // The error expected for the refusal; unset means the resume is treated as expired and the
    // player forfeits.
    std::optional<MatchStartError> error;
};
class RaceResumeFailedTest : public RaceGameControllerTest, public testing::WithParamInterface<RaceResumeFailedCase> {};

TEST_P(RaceResumeFailedTest, ARefusedResumeEndsTheRace)
{
    const RaceResumeFailedCase &c = GetParam();
    startPlaying();
    loseConnectionAndReturn();
    // Sent directly so no matchId is added: the cases without one keep none and the other-match
    // case keeps x.
    server.sendEvent("race:resume_failed", c.data);
    ASSERT_TRUE(waitUntil([&] { return !state().isReconnecting; }));
    EXPECT_EQ(state().startError, c.error);
    // A refusal with a known reason leaves the race playing with the error; an expired or
    // reasonless one ends it in results with playerForfeited set; each records one play.
    EXPECT_EQ(state().status, c.error ? RaceStatus::playing : RaceStatus::results);
    EXPECT_EQ(state().playerForfeited, !c.error);
    EXPECT_EQ(LogCapture::contains("RaceGame: Resume failed (session expired). Forcing defeat."), !c.error);
    EXPECT_EQ(recorder->plays, 1);
}
INSTANTIATE_TEST_SUITE_P(
    Table, RaceResumeFailedTest,
    testing::Values(RaceResumeFailedCase{"ServerRestart", {{"reason", "server_restart"}}, MatchStartError::serverRestart},
                    RaceResumeFailedCase{"OfAnotherMatch", {{"matchId", "x"}, {"reason", "no_problems"}}, MatchStartError::noProblems},
                    RaceResumeFailedCase{"Expired", {{"reason", "session_expired"}}, std::nullopt},
                    RaceResumeFailedCase{"NoReason", {}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceGameControllerTest, ResumeAnswersCountOnlyWhileARequestIsOpenAndTheRaceUndecided)
{
    startPlaying();
    // No request went out: answers are ignored.
    server.sendEvent("race:resume_failed", QJsonObject{{"reason", "session_expired"}});
    fromServer("race:resume_state", {{"phase", "in_round"}});
    drain();
    EXPECT_EQ(state().status, RaceStatus::playing);
    EXPECT_FALSE(state().playerForfeited);

    // Decided by its rounds while reconnecting: a late answer neither reopens it nor turns it into a defeat.
    endRound("p1");
    fromServer("race:start_next_round");
    ASSERT_TRUE(waitUntil([&] { return state().currentRound == 2; }));
    loseConnectionAndReturn();
    // The round ends while reconnecting and decides the match at two wins.
    endRound("p1");
    ASSERT_EQ(state().status, RaceStatus::results);
    server.sendEvent("race:resume_failed", QJsonObject{{"reason", "session_expired"}});
    fromServer("race:resume_state", {{"phase", "in_round"}});
    drain();
    EXPECT_EQ(state().status, RaceStatus::results);
    EXPECT_FALSE(state().playerForfeited);
    // The decision alone schedules the play: none yet, one after the 10 s finish.
    EXPECT_EQ(recorder->plays, 0);
    time->advance(10s);
    EXPECT_EQ(recorder->plays, 1);
}

// ---- providers --------------------------------------------------------------------------------------------

TEST_F(RaceGameControllerTest, TheProviderLabelsByTheLocalUsersUidAndGoesWithItsLastListener)
{
    // Every dependency is overridden with the fixture's objects, and the local user u-local
    // supplies the uid the controller labels rounds by.
    ProviderContainer container({
        overrideWithValue(vantrelWsServiceProvider, service),
        overrideWithValue(matchStartGateProvider, gate),
        overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
        overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
        overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
        overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder)),
        overrideWithValue(localUserProvider,
                          AsyncValue<std::optional<AuthUser>>::data(AuthUser{.uid = QStringLiteral("u-local")})),
    });
    const std::shared_ptr<MathsRepository> repositoryBefore = container.read(mathsRepositoryProvider);
    std::shared_ptr<RaceGameController> race;
    // The listener keeps the controller provider alive; cancelling it is expected to remove the
    // provider and unmount the controller.
    Subscription watching = container.listen<std::shared_ptr<RaceGameController>>(
        raceGameControllerProvider, [&](const auto &c) { race = c; });
    race = container.read(raceGameControllerProvider);
    ASSERT_TRUE(race);
    connectAndConfirm();
    spawnGuarded(race->initializeMatch("r1", 7));
    ASSERT_TRUE(waitUntil([&] { return race->state().status == RaceStatus::countdown; }));
    time->advance(3s);
    // Winner u-local matches the local user's uid and is labelled YOU.
    fromServer("race:round_complete", {{"roundWinner", "u-local"}});
    ASSERT_TRUE(waitUntil([&] { return !race->state().roundWinners.isEmpty(); }));
    EXPECT_EQ(race->state().roundWinners, QStringList{"YOU"});

    watching.cancel();
    EXPECT_FALSE(container.exists(raceGameControllerProvider));
    EXPECT_FALSE(race->isMounted());
    // Reading the repository provider again must return the same instance after the controller is
    // gone.
    EXPECT_EQ(container.read(mathsRepositoryProvider), repositoryBefore) << "the repository is kept";
}
