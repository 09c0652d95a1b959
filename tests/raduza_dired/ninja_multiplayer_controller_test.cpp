/*
 * Tests the number ninja duel controller against a fake socket server, with one fake time source
 * driving every clock and timer. The fixture builds a real match start gate, repository and
 * controller over the base fixture's service. The server's hook answers each match_ready_ack with
 * a match_found for the acknowledged match, unless answerHandshake is cleared. A typical test
 * starts a match, waits for the countdown, advances time into play, then injects server events and
 * checks the controller's state. Some tests also bind a real game, whose local answers flow back
 * through the controller.
 */
#include "app/core/services/match_start_gate.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/raduza_dired/data/ninja_multiplayer_repository_impl.h"
#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/counting_play_recorder.h"

using namespace std::chrono_literals;

namespace {
// The learner's id, returned by the session lambda and expected in results, tallies and batched
// events.
const QString kMe = QStringLiteral("pupil-1");
// The opponent id the fake server reports in match_found and in every opponentEvent.
const QString kThem = QStringLiteral("p2");
} // namespace

// A duel controller on a real repository and gate over the fake server; the server answers every
// acknowledgement with the match (p2, seed 7) unless a test says otherwise.
class NinjaMultiplayerControllerTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        // Runs first because every dependency built below takes the base fixture's time and
        // service.
        WsServiceFixture::SetUp();
        // Uses the shared_ptr aliasing constructor, so one fake time object is timer factory, app
        // clock and wall clock at once while sharing its owner. Advancing it moves every timer and
        // clock the controller sees.
        auto timers = std::shared_ptr<TimerFactory>(time, time.get());
        gate = std::make_shared<MatchStartGate>(service, timers);
        repository = std::make_shared<NinjaMultiplayerRepositoryImpl>(NinjaMultiplayerRepositoryImpl::Dependencies{
            .service = service, .gate = gate, .timers = timers, .wallClock = std::shared_ptr<WallClock>(time, time.get())});
        // sessionUserId reads userId at call time, so a test may change it after construction.
        controller = std::make_unique<NinjaMultiplayerController>(NinjaMultiplayerController::Dependencies{
            .repository = repository,
            .service = service,
            .timers = timers,
            .clock = std::shared_ptr<AppClock>(time, time.get()),
            .now = [t = time] { return t->now(); },
            .sessionUserId = [this] { return userId; },
            .recorder = recorder});
        server.setOnEnvelope([this](const QJsonObject &envelope) {
            // Only the ready acknowledgement gets a reply; with answerHandshake false the start
            // stays pending until it times out or is aborted.
            if (envelope.value("event").toString() != QLatin1String("match_ready_ack") || !answerHandshake)
                return;
            // The matchId is copied from the acknowledgement so the found match is the one
            // requested; seed 7, p2 and Zed are what the countdown test expects.
            server.sendEvent("ninja:match_found",
                             QJsonObject{{"matchId", envelope.value("data").toObject().value("matchId")},
                                         {"opponentId", kThem}, {"opponentName", "Zed"}, {"seed", 7}});
        });
    }
    void TearDown() override
    {
        game.reset();
        controller.reset();
        // Clears the hook, whose lambda may hold a reference to a test's local list, so it cannot
        // outlive that test.
        setDispatcherErrorHook({});
    }

    const NinjaMultiplayerData &state() const { return controller->state(); }

    void start(const QString &matchId = QStringLiteral("m1"))
    {
        // The initializeMatch task runs in the background and this returns at once, so callers
        // must settle or advance time before reading the result.
        spawnGuarded(controller->initializeMatch(matchId));
    }
    // Connected, started and counted down: play has begun.
    void startPlaying()
    {
        connectAndConfirm();
        start();
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(waitUntil([&] { return state().status == NinjaMatchStatus::countdown; }));
        // The countdown lasts three seconds (3, 2, 1), after which status must be playing.
        time->advance(3s);
        ASSERT_EQ(state().status, NinjaMatchStatus::playing);
    }
    void fromServer(const QString &event, QJsonObject data, bool withMatch = true)
    {
        // Defaults to this duel's id m1. Tests pass their own matchId to check that other matches
        // are ignored, or withMatch false to send no id at all.
        if (withMatch && !data.contains("matchId"))
            data.insert("matchId", "m1");
        server.sendEvent(event, data);
    }
    void opponentEvent(const QString &kind, int score, int lives, QJsonObject extra = {})
    {
        // kind, playerId and the two totals are inserted last, so they overwrite the same keys in
        // extra. Score and lives are the opponent's running totals, not deltas.
        extra.insert("kind", kind);
        extra.insert("playerId", kThem);
        extra.insert("currentScore", score);
        extra.insert("currentLives", lives);
        fromServer("ninja:opponent_event", extra);
    }
    // Lets the server's frames arrive without moving time.
    bool settle(const std::function<bool()> &condition) { return waitUntil(condition); }
    QList<QJsonObject> batchedEvents() const
    {
        QList<QJsonObject> out;
        // Flattens the data array of each batch_events envelope, keeping send order across
        // batches.
        for (const QJsonObject &o : server.receivedEnvelopes("ninja:batch_events"))
            for (const QJsonValue &e : o.value("data").toArray())
                out << e.toObject();
        return out;
    }
    int gameOversSent() const
    {
        int n = 0;
        // Counts game_over entries across every batch sent so far.
        for (const QJsonObject &e : batchedEvents())
            n += e.value("kind").toString() == QLatin1String("game_over") ? 1 : 0;
        return n;
    }
    // A duel game whose blocks land within a second.
    void bindFastGame()
    {
        NumberNinjaGame::Dependencies deps;
        deps.timers = std::shared_ptr<TimerFactory>(time, time.get());
        deps.clock = std::shared_ptr<AppClock>(time, time.get());
        deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
        // Seed 7 matches the match's seed, on easy difficulty.
        game = std::make_unique<NumberNinjaGame>(GameDifficulty::easy, 7, deps);
        NinjaGameConfig config;
        // Pinning both the easy and the minimum spawn and fall values keeps blocks spawning every
        // 0.2 s and landing in 0.5 s. Tests that want default timing call
        // setConfig(NinjaGameConfig{}) afterwards.
        config.spawnRateEasy = 0.2;
        config.minSpawnRate = 0.2;
        config.fallTimeEasy = 0.5;
        config.minFallTime = 0.5;
        game->setConfig(config);
        // onLoad runs before bindGame, so the controller receives a loaded game.
        game->onLoad();
        controller->bindGame(game.get());
    }
    void stepGame(double seconds)
    {
        // Fixed 60 Hz steps: 6 s is about 360 steps, one more or less from floating-point
        // accumulation of 1/60.
        for (double t = 0; t < seconds; t += 1.0 / 60)
            game->loop().step(1.0 / 60);
        // Runs work queued during the steps, so the game's reports reach the controller.
        FakeTime::flush();
    }
    void loseConnectionAndReturn()
    {
        server.resetConnection();
        // The reconnecting flag must be up before time moves, or the advance below would run
        // before the drop is noticed.
        ASSERT_TRUE(settle([&] { return state().isReconnecting; }));
        // 1.25 s lets the reconnect happen; the same 1.25 s is subtracted from the local timer in
        // the resume test.
        time->advance(1250ms);
        ASSERT_TRUE(settle([&] { return sent("ninja:resume") > 0; }));
    }

    std::shared_ptr<MatchStartGate> gate;
    std::shared_ptr<NinjaMultiplayerRepositoryImpl> repository;
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::unique_ptr<NinjaMultiplayerController> controller;
    std::unique_ptr<NumberNinjaGame> game;
    // Optional, read through the session lambda.
    std::optional<QString> userId = kMe;
    // When false, the server stays silent on match_ready_ack.
    bool answerHandshake = true;
};

struct StartFailureCase {
    const char *name;
    // Whether the test connects before starting.
    bool connected;
    // With a reason, the server aborts after the acknowledgement; without one, the start is left
    // to time out.
    std::optional<QString> abortReason;
    MatchStartError expected;
};
class DuelStartFailureTest : public NinjaMultiplayerControllerTest, public testing::WithParamInterface<StartFailureCase> {};

TEST_P(DuelStartFailureTest, AFailedStartBecomesItsError)
{
    const StartFailureCase &c = GetParam();
    // No match_found arrives, so the start can only fail.
    answerHandshake = false;
    if (c.connected)
        connectAndConfirm();
    start();
    start(); // a second start while the first waits does nothing
    if (c.abortReason) {
        // Waits for exactly one acknowledgement, so the abort answers the pending start.
        ASSERT_TRUE(settle([&] { return sent("match_ready_ack") == 1; }));
        fromServer("match_aborted", {{"reason", *c.abortReason}});
    } else {
        // Enough time for the pending start to run out, whether connected or offline.
        time->advance(15s);
    }
    ASSERT_TRUE(settle([&] { return state().startError.has_value(); }));
    EXPECT_EQ(*state().startError, c.expected);
    // A failed start goes back to searching rather than ending.
    EXPECT_EQ(state().status, NinjaMatchStatus::searching);
    // At most one: the offline case never sends an acknowledgement.
    EXPECT_LE(sent("match_ready_ack"), 1);
}
INSTANTIATE_TEST_SUITE_P(Table, DuelStartFailureTest,
                         testing::Values(StartFailureCase{"TimeOutWhileConnected", true, std::nullopt, MatchStartError::opponentDidNotJoin},
                                         StartFailureCase{"TimeOutWhileOffline", false, std::nullopt, MatchStartError::offline},
                                         StartFailureCase{"AbortedPeerLeft", true, QStringLiteral("peer_left"), MatchStartError::opponentLeft}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NinjaMultiplayerControllerTest, CountdownThenSixtySecondsOnTheMeasuredClock)
{
    connectAndConfirm();
    start();
    ASSERT_TRUE(settle([&] { return state().status == NinjaMatchStatus::countdown; }));
    EXPECT_EQ(state().match, (MultiplayerMatch{"m1", 7, kThem, "Zed"}));
    EXPECT_EQ(state().playerState->playerId, kMe);
    EXPECT_EQ(state().opponentState->playerId, kThem);
    QList<int> shown{state().countdownSeconds};
    for (int i = 0; i < 3; ++i) {
        time->advance(1s);
        shown << state().countdownSeconds;
    }
    // The value stays 1 on the third second, when status turns to playing.
    EXPECT_EQ(shown, (QList<int>{3, 2, 1, 1}));
    EXPECT_EQ(state().status, NinjaMatchStatus::playing);
    EXPECT_DOUBLE_EQ(state().matchTimer, 60.0);
    // A wall clock set back an hour neither stretches nor cuts the match.
    time->setWallClock(time->now().addSecs(-3600));
    // The match timer follows the app clock only: 60 − 2.5 = 57.5, however far the wall clock
    // moved.
    time->advance(2500ms);
    EXPECT_NEAR(state().matchTimer, 57.5, 1e-9);
}

struct ClockEndCase {
    const char *name;
    // Whether match_results arrive while the clock still runs.
    bool resultsFirst;
    bool offline;
    // How long after the timer reaches 0 the duel ends.
    std::chrono::milliseconds endsAfter;
    // game_over events expected in the batches.
    int gameOvers;
};
class DuelClockEndTest : public NinjaMultiplayerControllerTest, public testing::WithParamInterface<ClockEndCase> {};

TEST_P(DuelClockEndTest, TheClockEndsTheDuelByTheResultsItHas)
{
    const ClockEndCase &c = GetParam();
    startPlaying();
    if (c.resultsFirst) {
        // p1 is the opponent here; the learner's score 30.9 is expected to read as 30.
        fromServer("ninja:match_results", {{"winnerId", kMe},
                                           {"p1", QJsonObject{{"userId", kThem}, {"score", 10}, {"hits", 1}, {"misses", 4}}},
                                           {"p2", QJsonObject{{"userId", kMe}, {"score", 30.9}, {"hits", 3}, {"misses", 0}}}});
        ASSERT_TRUE(settle([&] { return state().matchWinnerId.has_value(); }));
        EXPECT_EQ(state().status, NinjaMatchStatus::playing) << "queued while the clock runs";
        EXPECT_EQ(state().playerState->score, 30) << "p2 names the learner";
        EXPECT_EQ(state().playerState->totalHits, 3);
        EXPECT_EQ(state().opponentState->totalMisses, 4);
    }
    if (c.offline) {
        service->disconnect();
        ASSERT_TRUE(settle([&] { return service->state() == WsConnectionState::disconnected; }));
    }
    time->advance(60s);
    // The timer stops at exactly 0 but the status waits for the grace period.
    EXPECT_EQ(state().matchTimer, 0.0);
    EXPECT_EQ(state().status, NinjaMatchStatus::playing);
    // Still playing 1 ms before endsAfter and ended exactly at it: 2 s with queued results or
    // offline, 10 s when connected without results.
    time->advance(c.endsAfter - 1ms);
    EXPECT_EQ(state().status, NinjaMatchStatus::playing);
    time->advance(1ms);
    EXPECT_EQ(state().status, NinjaMatchStatus::ended);
    drain();
    // Offline, no game_over goes out; connected, exactly one.
    EXPECT_EQ(gameOversSent(), c.gameOvers);
    // Each ending path records one play and one sync.
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
}
INSTANTIATE_TEST_SUITE_P(Table, DuelClockEndTest,
                         testing::Values(ClockEndCase{"ConnectedResultsQueued", true, false, 2s, 1},
                                         ClockEndCase{"ConnectedNoResults", false, false, 10s, 1},
                                         ClockEndCase{"Offline", false, true, 2s, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NinjaMultiplayerControllerTest, EndsComeOnceAndForfeitsFollowTheirRules)
{
    startPlaying();
    // A local forfeit ends the duel at once, before the server hears of it.
    controller->forfeitMatch();
    EXPECT_TRUE(state().playerForfeited);
    EXPECT_EQ(state().status, NinjaMatchStatus::ended);
    ASSERT_TRUE(settle([&] { return sent("ninja:forfeit") == 1; }));
    // A second ending of any kind changes nothing and counts nothing.
    fromServer("match_forfeited", {});
    fromServer("match_aborted", {{"reason", "peer_left"}});
    controller->forfeitMatch();
    FakeTime::flush();
    drain();
    EXPECT_FALSE(state().opponentForfeited);
    EXPECT_FALSE(state().startError);
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);
    EXPECT_EQ(sent("ninja:forfeit"), 1);
}

TEST_F(NinjaMultiplayerControllerTest, OpponentForfeitEndsTheDuelAndTheLearnerCannotForfeitAfterIt)
{
    startPlaying();
    // This forfeit names another match; the end comes from the next event, which carries m1.
    fromServer("ninja:match_forfeited", {{"matchId", "other"}});
    fromServer("forfeit", {});
    ASSERT_TRUE(settle([&] { return state().status == NinjaMatchStatus::ended; }));
    EXPECT_TRUE(state().opponentForfeited);
    // After the opponent's forfeit the learner's own forfeit sends nothing and sets no flag.
    controller->forfeitMatch();
    FakeTime::flush();
    EXPECT_EQ(sent("ninja:forfeit"), 0);
    EXPECT_FALSE(state().playerForfeited);
}

TEST_F(NinjaMultiplayerControllerTest, AnAbortOfThisMatchEndsPlayWithoutAResult)
{
    startPlaying();
    // An abort of another match is ignored; the server_restart abort of m1 ends play and becomes a
    // serverRestart error.
    fromServer("match_aborted", {{"matchId", "other"}, {"reason", "server_error"}});
    fromServer("match_aborted", {{"reason", "server_restart"}});
    ASSERT_TRUE(settle([&] { return state().status == NinjaMatchStatus::ended; }));
    EXPECT_EQ(state().startError, MatchStartError::serverRestart);
}

TEST_F(NinjaMultiplayerControllerTest, OpponentEventsMoveTheirTallyOnlyDuringPlay)
{
    connectAndConfirm();
    start();
    ASSERT_TRUE(settle([&] { return state().status == NinjaMatchStatus::countdown; }));
    // Sent during the countdown, so even a score of 99 is dropped.
    opponentEvent("hit", 99, 3, {{"scoreDelta", 99}});
    drain();
    EXPECT_EQ(state().opponentState->score, 0) << "ignored before play";
    time->advance(3s);

    // Score and lives come from the reported totals, so after these four events score is 10 and
    // lives 2. A hit adds one hit, while wrong and miss each add one miss.
    opponentEvent("hit", 12, 3, {{"scoreDelta", 12}, {"currentCombo", 2}, {"timestamp", 1'700'000'000'000LL}});
    opponentEvent("power_up", 12, 3, {{"powerUpType", "shield"}});
    opponentEvent("wrong", 10, 3);
    opponentEvent("miss", 10, 2);
    ASSERT_TRUE(settle([&] { return state().opponentState->livesRemaining == 2; }));
    const PlayerGameState &them = *state().opponentState;
    EXPECT_EQ(them.score, 10);
    EXPECT_EQ(them.totalHits, 1);
    EXPECT_EQ(them.totalMisses, 2) << "a power-up counts nothing";
    // Opponent events never touch the learner's tally.
    EXPECT_EQ(state().playerState->score, 0);
}

struct OutOfLivesCase {
    const char *name;
    // The opponent's reported score and lives before the learner runs out.
    int opponentScore;
    int opponentLives;
    // Whether the learner's running out of lives ends the duel: behind 0 to 50 or both out ends
    // it, but level at 0 with the opponent alive keeps playing.
    bool ends;
};
class DuelOutOfLivesTest : public NinjaMultiplayerControllerTest, public testing::WithParamInterface<OutOfLivesCase> {};

TEST_P(DuelOutOfLivesTest, TheLearnerOutOfLivesEndsOnlyWhenBehindOrBothAreOut)
{
    const OutOfLivesCase &c = GetParam();
    startPlaying();
    opponentEvent("miss", c.opponentScore, c.opponentLives);
    ASSERT_TRUE(settle([&] {
        return state().opponentState->livesRemaining == c.opponentLives && state().opponentState->score == c.opponentScore;
    }));
    EXPECT_EQ(state().status, NinjaMatchStatus::playing) << "an opponent out of lives does not end ours";
    bindFastGame();
    // Six seconds without answers lets three fast blocks land as misses, emptying all three lives.
    stepGame(6);
    ASSERT_TRUE(settle([&] { return state().playerState->livesRemaining == 0; }));
    EXPECT_EQ(state().playerState->totalMisses, 3);
    EXPECT_EQ(state().status == NinjaMatchStatus::ended, c.ends);
}
INSTANTIATE_TEST_SUITE_P(Table, DuelOutOfLivesTest,
                         testing::Values(OutOfLivesCase{"Behind", 50, 3, true}, OutOfLivesCase{"LevelWaits", 0, 3, false},
                                         OutOfLivesCase{"BothOut", 0, 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NinjaMultiplayerControllerTest, LocalAnswersMoveTheTallyAndLeaveInBatches)
{
    startPlaying();
    bindFastGame();
    // Default timing from here on, so only the first block falls during the test.
    game->setConfig(NinjaGameConfig{});
    EXPECT_EQ(game->session().status, GameStatus::playing) << "bound during play: playing at once";
    // A game bound mid-match takes the match's remaining time.
    EXPECT_DOUBLE_EQ(game->session().timeLeft, state().matchTimer);
    game->loop().step(0.25);
    ASSERT_FALSE(game->fallingBlocks().empty());
    const auto &e = game->fallingBlocks().front()->expression;
    // Picks any choice that differs from the answer; answer + 1000 is only the fallback when every
    // choice equals the answer.
    double wrong = e.answer + 1000;
    for (double choice : e.choices)
        if (choice != e.answer)
            wrong = choice;
    game->handleAnswer(wrong);
    FakeTime::flush();
    ASSERT_TRUE(settle([&] { return state().playerState->totalMisses == 1; }));
    EXPECT_EQ(state().playerState->score, 0) << "never below 0";
    game->handleAnswer(game->fallingBlocks().front()->expression.answer);
    stepGame(1.0);
    ASSERT_TRUE(settle([&] { return state().playerState->totalHits == 1; }));
    EXPECT_EQ(state().playerState->score, game->session().score);
    // Time must pass for the batch to leave; it holds the wrong answer and then the hit, in order.
    time->advance(500ms);
    ASSERT_TRUE(settle([&] { return batchedEvents().size() >= 2; }));
    const QList<QJsonObject> events = batchedEvents();
    EXPECT_EQ(events[0].value("kind").toString(), QStringLiteral("wrong"));
    EXPECT_EQ(events[0].value("currentScore").toInt(), 0);
    EXPECT_EQ(events[1].value("kind").toString(), QStringLiteral("hit"));
    // The score was 0 before the hit, so its delta equals the whole score.
    EXPECT_EQ(events[1].value("scoreDelta").toInt(), state().playerState->score);
    EXPECT_EQ(events[1].value("playerId").toString(), kMe);
}

TEST_F(NinjaMultiplayerControllerTest, TheGamesOwnTimerDoesNotEndATrailingDuel)
{
    startPlaying();
    opponentEvent("hit", 50, 3, {{"scoreDelta", 50}});
    ASSERT_TRUE(settle([&] { return state().opponentState->score == 50; }));
    bindFastGame();
    game->setConfig(NinjaGameConfig{});
    // The game's own clock runs ahead of the match clock (a tick ahead, or a hidden window): its end keeps
    // the lives the game still had.
    game->setSession(game->session().copyWith({.timeLeft = 0.05}));
    stepGame(0.2);
    ASSERT_EQ(game->session().status, GameStatus::gameOver);
    ASSERT_TRUE(settle([&] { return gameOversSent() == 1; })) << "its game over goes out at once";
    // Ending by time keeps all three lives, and the trailing duel goes on playing.
    EXPECT_EQ(state().playerState->livesRemaining, 3);
    EXPECT_EQ(state().status, NinjaMatchStatus::playing);
}

// Spacing and clearing belong to the match life; here only that the duel's gestures travel both ways.
TEST_F(NinjaMultiplayerControllerTest, GesturesTravelThroughTheDuelsMessages)
{
    startPlaying();
    controller->sendGesture("😎");
    // The learner's own gesture shows at once, before the server sees it.
    EXPECT_EQ(state().playerGesture, QStringLiteral("😎"));
    ASSERT_TRUE(settle([&] { return sent("ninja:send_gesture") == 1; }));
    EXPECT_EQ(server.receivedEnvelopes("ninja:send_gesture")[0].value("data").toObject(),
              (QJsonObject{{"matchId", "m1"}, {"gesture", "😎"}}));
    fromServer("ninja:opponent_gesture", {{"gesture", "🔥"}});
    ASSERT_TRUE(settle([&] { return state().opponentGesture == QStringLiteral("🔥"); }));
    // After 3 s both gestures have been cleared.
    time->advance(3s);
    EXPECT_FALSE(state().opponentGesture);
    EXPECT_FALSE(state().playerGesture);
}

TEST_F(NinjaMultiplayerControllerTest, ResumeStateRehydratesOnlyAnOpenRequestOfThisDuel)
{
    QStringList handlerErrors;
    // Collects exceptions thrown in event handlers; the fractional snapshot below must raise
    // exactly one.
    setDispatcherErrorHook([&](const std::exception_ptr &e) { handlerErrors << exceptionText(e); });
    startPlaying();
    const QJsonObject snapshot{{"selfTally", QJsonObject{{"score", 40}, {"hits", 4}}},
                               {"opponentTally", QJsonObject{{"score", 20}, {"lives", 1}, {"misses", 2}}},
                               {"secondsRemaining", 30}};
    // No resume request is open yet, so the snapshot must be dropped.
    fromServer("ninja:resume_state", snapshot);
    drain();
    EXPECT_EQ(state().playerState->score, 0) << "no request open: ignored";

    time->advance(27s); // local 33 s
    loseConnectionAndReturn();
    // A snapshot for another match is ignored, and one whose self score is 12.5 fails to read and
    // changes nothing.
    fromServer("ninja:resume_state", {{"matchId", "other"}, {"secondsRemaining", 1}});
    QJsonObject fractional = snapshot;
    fractional.insert("selfTally", QJsonObject{{"score", 12.5}});
    fromServer("ninja:resume_state", fractional);
    ASSERT_TRUE(settle([&] { return handlerErrors.size() == 1; }));
    EXPECT_EQ(state().playerState->score, 0) << "a snapshot that does not read changes nothing";
    EXPECT_TRUE(state().isReconnecting);

    // Server says 30 s; local is 33 − 1.25 = 31.75, within 5 s, so the local time stays. Self
    // lives are absent from the snapshot and stay 3.
    fromServer("ninja:resume_state", snapshot);
    ASSERT_TRUE(settle([&] { return !state().isReconnecting; }));
    EXPECT_NEAR(state().matchTimer, 33 - 1.25, 0.1) << "within 5 s the local time is kept";
    EXPECT_EQ(state().playerState->score, 40);
    EXPECT_EQ(state().playerState->totalHits, 4);
    EXPECT_EQ(state().playerState->livesRemaining, 3);
    EXPECT_EQ(state().opponentState->livesRemaining, 1);
    EXPECT_EQ(state().opponentState->totalMisses, 2);

    // A second answer to the same request is late: ignored.
    fromServer("ninja:resume_state", {{"secondsRemaining", 2}});
    // Arrives after the request was answered, so it neither forfeits nor ends the duel.
    fromServer("ninja:resume_failed", {{"reason", "peer_left"}}, false);
    drain();
    // Still above 20, so the late secondsRemaining of 2 was not taken.
    EXPECT_GT(state().matchTimer, 20);
    EXPECT_FALSE(state().playerForfeited);
}

TEST_F(NinjaMultiplayerControllerTest, AFarServerTimeWinsAndRestartsAGameThatStillHasLives)
{
    startPlaying();
    bindFastGame();
    game->setConfig(NinjaGameConfig{});
    // 60 − 20 leaves 40 s on the match clock.
    time->advance(20s); // local 40 s
    // The game's own timer is set to nearly zero, so the game ends while the match runs.
    game->setSession(game->session().copyWith({.timeLeft = 0.01}));
    stepGame(0.1);
    ASSERT_EQ(game->session().status, GameStatus::gameOver);
    loseConnectionAndReturn();
    fromServer("ninja:resume_state", {{"secondsRemaining", 30}, {"selfTally", QJsonObject{{"score", 7}}}});
    ASSERT_TRUE(settle([&] { return !state().isReconnecting; }));
    // Local is 40 − 1.25 = 38.75, more than 5 s from the server's 30, so the server time wins. The
    // ended game restarts with 30 s, the snapshot score 7 and its loop unpaused.
    EXPECT_DOUBLE_EQ(state().matchTimer, 30.0);
    EXPECT_EQ(game->session().status, GameStatus::playing) << "the game goes on with the match";
    EXPECT_DOUBLE_EQ(game->session().timeLeft, 30.0);
    EXPECT_EQ(game->session().score, 7);
    EXPECT_FALSE(game->loop().isPaused());
}

struct RefusedResumeCase {
    const char *name;
    // Sent without a matchId.
    QJsonObject data;
    // Whether the refusal counts as the learner's forfeit.
    bool forfeited;
    // server_restart ends with that error and no forfeit; peer_left or no reason counts as a
    // defeat with no error.
    std::optional<MatchStartError> error;
};
class DuelRefusedResumeTest : public NinjaMultiplayerControllerTest, public testing::WithParamInterface<RefusedResumeCase> {};

TEST_P(DuelRefusedResumeTest, ARefusedResumeEndsByItsReason)
{
    const RefusedResumeCase &c = GetParam();
    startPlaying();
    loseConnectionAndReturn();
    fromServer("ninja:resume_failed", c.data, false);
    ASSERT_TRUE(settle([&] { return state().status == NinjaMatchStatus::ended; }));
    EXPECT_EQ(state().playerForfeited, c.forfeited);
    EXPECT_EQ(state().startError, c.error);
    EXPECT_FALSE(state().isReconnecting);
}
INSTANTIATE_TEST_SUITE_P(
    Table, DuelRefusedResumeTest,
    testing::Values(RefusedResumeCase{"ServerRestartNotCounted", {{"reason", "server_restart"}}, false, MatchStartError::serverRestart},
                    RefusedResumeCase{"PeerLeftIsADefeat", {{"reason", "peer_left"}}, true, std::nullopt},
                    RefusedResumeCase{"NoReasonIsADefeat", {}, true, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NinjaMultiplayerControllerTest, ResetAndDisposeStopEverything)
{
    startPlaying();
    controller->sendGesture("😎");
    // Reset returns the state to its initial value and stops its timers.
    controller->resetController();
    EXPECT_EQ(state(), kInitialNinjaMultiplayerData);
    time->advance(5s);
    // Five seconds later neither the match clock nor the gesture clearing has changed anything.
    EXPECT_EQ(state(), kInitialNinjaMultiplayerData);

    // The controller accepts a new start after reset.
    start();
    ASSERT_TRUE(settle([&] { return state().status == NinjaMatchStatus::countdown; }));
    // After dispose the countdown is frozen where it was.
    controller->dispose();
    time->advance(5s);
    EXPECT_EQ(state().status, NinjaMatchStatus::countdown) << "nothing ticks once disposed";
}
