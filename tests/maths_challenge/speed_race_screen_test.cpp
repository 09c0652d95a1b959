/*
 * Drives the speed race screen in a real window through the app's router, with the live service
 * connected to a fake server, a shared match start gate and the fake clock. SetUp makes the fake
 * server answer each match_ready_ack with the fixture's startReply event and startData, echoing
 * the acknowledged match id, so a test chooses how the handshake ends by changing those two fields
 * before opening the race. open builds a fresh harness at a window size, puts the maths hub on the
 * stack and then enters the race for match r1; server events sent through fromServer then move the
 * race through its states. The tests cover a whole race, the other endings, back requests with the
 * race alone on the stack, a refused start, a lost connection and a race left while still
 * searching, checking afterwards that nothing of the race keeps running.
 */
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/match_start_gate.h"
#include "app/features/games/maths_challenge/presentation/screens/maths_home_screen.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_results_screen.h"
#include "app/features/games/maths_challenge/presentation/providers/race_game_providers.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/features/games/maths_challenge/presentation/widgets/math_answer_button.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_back_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_question_display.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_connection_strip.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_track_widget.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_action_buttons.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_app_bar.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_breather_overlay.h"
#include "app/shared/routing/back_request_filter.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/countdown_layer.h"
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/multiplayer/match_result_headline.h"
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/maths_challenge/maths_screen_harness.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/counting_play_recorder.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Route name handed to the harness's save together with each state label.
const QString kRaceRoute = QStringLiteral("game-maths-challenge-race");
// A landscape and a portrait window; the layout tests run at both.
const QList<QSize> kRaceSizes{{1280, 720}, {720, 1280}};

// Builds a problem in the server's shape; the correct answer is the first option and each problem
// carries three hints, which the "Hints (2/3)" header relies on.
QJsonObject raceScreenProblem(const QString &id, const QString &text = QStringLiteral("10 + 11 = ?"),
                              const QString &answer = QStringLiteral("21"))
{
    return QJsonObject{{"id", id},
                       {"text", text},
                       {"options", QJsonArray{answer, "20", "22", "31"}},
                       {"correctAnswer", answer},
                       {"hints", QJsonArray{"Add the tens first.", "10 + 10 is 20.", "Then add the one."}}};
}

} // namespace

// The race route in a real window on the application's router over the real live service, its start gate and
// the fake server, on the fake clock. The server answers the handshake of race r1 as `startReply` says.
class SpeedRaceScreenTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        connectAndConfirm();
        // Aliasing constructor: the gate shares ownership of the fixture's fake clock and uses it
        // as its timer factory, so its handshake timeouts run on fake time.
        gate = std::make_shared<MatchStartGate>(service, std::shared_ptr<TimerFactory>(time, time.get()));
        server.setOnEnvelope([this](const QJsonObject &envelope) {
            // Only the ready acknowledgment is answered, and not at all when startReply is empty,
            // which leaves the race waiting for its start.
            if (envelope.value("event").toString() != QLatin1String("match_ready_ack") || startReply.isEmpty())
                return;
            QJsonObject data = startData;
            // The reply carries the match id the client acknowledged, so it matches the handshake
            // in progress.
            data.insert("matchId", envelope.value("data").toObject().value("matchId"));
            server.sendEvent(startReply, data);
        });
    }
    // Destroys the harness, with its window and race, before the fixture's own teardown.
    void TearDown() override { harness.reset(); }

    // `alone`: the race replaces the stack, as the match-found page enters it.
    void open(QSize size, bool alone = false)
    {
        // Any previous harness is destroyed first, so only one race exists at a time and its
        // providers go with it.
        harness.reset();
        harness = std::make_unique<MathsScreenHarness>(
            size, PlayerLevel::novice, std::nullopt,
            std::vector<ProviderOverride>{overrideWithValue(vantrelWsServiceProvider, service),
                                          overrideWithValue(matchStartGateProvider, gate),
                                          overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder))},
            time, QStringLiteral("pupil-1"));
        harness->router->push(QStringLiteral("/game/maths-challenge"));
        harness->settle();
        // Counted with only the hub open, so noRaceTimersLeft compares against the timers that
        // existed before the race.
        timersBefore = time->activeTimers();
        // Route extras: the match id, the seed and the opponent's name the screen shows before the
        // server says anything.
        const QVariantMap extra{{"matchId", "r1"}, {"seed", qlonglong(42)}, {"opponentName", "Sam"}};
        // go replaces the stack with the race alone; push keeps the hub below it.
        if (alone)
            harness->router->go(QStringLiteral("/game/maths-challenge/race"), extra);
        else
            harness->router->push(QStringLiteral("/game/maths-challenge/race"), extra);
        harness->settle();
        FakeTime::flush();
    }
    // Null when no harness exists or the top screen is not the race, so polls before the race
    // appears or after it leaves return null instead of failing.
    SpeedRaceScreen *race() const { return harness ? qobject_cast<SpeedRaceScreen *>(harness->topScreen()) : nullptr; }
    bool reach(RaceStatus status)
    {
        return waitUntil([&] { return race() && race()->shownState().status == status; });
    }
    void fromServer(const QString &event, QJsonObject data = {})
    {
        // Events default to match r1, so tests add only the fields they care about.
        if (!data.contains("matchId"))
            data.insert("matchId", "r1");
        server.sendEvent(event, data);
    }
    void save(const QString &state) { harness->save(kRaceRoute, state); }
    MathAnswerButton *option(bool right) const
    {
        const QString correct = race()->shownState().currentProblem->correctAnswer;
        // With right true this returns the correct answer's button, otherwise the first button
        // whose answer differs; null when none matches.
        for (MathAnswerButton *b : race()->answerGrid()->buttons())
            if ((b->answer() == correct) == right)
                return b;
        return nullptr;
    }
    ConfirmDialog *forfeitDialog() const { return harness->find<ConfirmDialog>(QStringLiteral("mathsForfeitDialog")); }
    bool backAtTheHub()
    {
        // Settles pending navigation before polling for the hub on top.
        harness->settle();
        return waitUntil([&] { return qobject_cast<MathsHomeScreen *>(harness->topScreen()) != nullptr; });
    }
    bool noRaceTimersLeft()
    {
        // Deletes widgets awaiting deferred deletion so their timers stop, then runs queued
        // fake-time work before comparing with the count taken in open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FakeTime::flush();
        return time->activeTimers() <= timersBefore;
    }

    std::shared_ptr<MatchStartGate> gate;
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::unique_ptr<MathsScreenHarness> harness;
    // The default reply starts the race; tests needing a refused or unanswered start change it
    // before open.
    QString startReply = QStringLiteral("race:race_started");
    // myKey p1 is the player's own key, so "p1" in positions and round winners means the player.
    QJsonObject startData{{"myKey", "p1"}, {"opponentName", "Sam"}, {"initialProblem", raceScreenProblem("s1")}};
    int timersBefore = 0;
};

// A whole race by mouse and keyboard at both window sizes: the countdown with the forfeit question, play with
// hints and both waves, both connection strips, an answer, a breather, the second round and the results, then
// back to the hub with nothing left running.
TEST_F(SpeedRaceScreenTest, RaceFromCountdownToResultsAndBackToTheHub)
{
    for (const QSize size : kRaceSizes) {
        SCOPED_TRACE(size.width());
        open(size);
        ASSERT_TRUE(race());
        // Match id and seed come from the route extras given in open.
        EXPECT_EQ(race()->matchId(), QStringLiteral("r1"));
        EXPECT_EQ(race()->seed(), 42);
        ASSERT_TRUE(reach(RaceStatus::countdown));
        EXPECT_TRUE(race()->countdown()->isVisible());
        EXPECT_EQ(race()->countdown()->value(), 3);
        EXPECT_FALSE(race()->answerGrid()->isVisible()) << "an empty body while counting down";
        // The opponent's name from the route shows upper-cased in its lane.
        EXPECT_EQ(race()->track()->opponentLane()->label()->text(), QStringLiteral("SAM"));
        save(QStringLiteral("countdown"));

        // The back tile by keyboard asks first; Resume closes the question and the race goes on.
        race()->appBar()->backButton()->setFocus(Qt::TabFocusReason);
        // Return on the focused back tile opens the forfeit question instead of leaving.
        QTest::keyClick(race()->appBar()->backButton(), Qt::Key_Return);
        ConfirmDialog *dialog = forfeitDialog();
        ASSERT_TRUE(dialog);
        save(QStringLiteral("forfeit-dialog"));
        harness->click(dialog->cancelButton());
        // The closed dialog is deleted later; processing deferred deletes lets the check see it
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(forfeitDialog());

        // The three-second countdown elapses and play begins with the grid and buttons shown.
        time->advance(3s);
        ASSERT_EQ(race()->shownState().status, RaceStatus::playing);
        EXPECT_FALSE(race()->countdown()->isVisible());
        EXPECT_TRUE(race()->answerGrid()->isVisible());
        EXPECT_TRUE(race()->actionButtons()->isVisible());
        EXPECT_EQ(race()->questionDisplay()->questionText(), QStringLiteral("10 + 11 = ?"));
        EXPECT_FALSE(race()->hintCard()) << "no card before a hint is opened";

        // Two hints by mouse, a wave by keyboard, the opponent's wave from the server.
        harness->click(race()->actionButtons()->hintButton());
        // Two clicks open two of the problem's three hints.
        harness->click(race()->actionButtons()->hintButton());
        ASSERT_TRUE(race()->hintCard());
        EXPECT_EQ(race()->hintCard()->headerText(), QStringLiteral("Hints (2/3)"));
        EXPECT_FALSE(race()->hintCard()->isFloatingButtonShown());
        race()->actionButtons()->waveButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(race()->actionButtons()->waveButton(), Qt::Key_Space);
        fromServer("race:opponent_gesture", {{"gesture", "wave"}});
        // 9000 ms on the match timer shows as 0:09; the player's key p1 holds 140, shown against
        // the 100 m track.
        fromServer("race:state_update", {{"matchTimerMs", 9000}, {"playerPositions", QJsonObject{{"p1", 140}, {"p2", 35}}}});
        ASSERT_TRUE(waitUntil([&] { return race()->shownState().opponentGesture && race()->shownState().matchTimer == 9; }));
        ASSERT_TRUE(race()->playerWave());
        ASSERT_TRUE(race()->opponentWave());
        EXPECT_EQ(race()->opponentWave()->emoji(), QStringLiteral("\U0001F44B"));
        EXPECT_EQ(race()->appBar()->clockText(), QStringLiteral("0:09"));
        EXPECT_EQ(race()->track()->playerLane()->figure()->text(), QStringLiteral("140/100m"));
        save(QStringLiteral("playing-hints-waves"));
        // Both wave emojis are gone after 3 s.
        time->advance(3s);
        EXPECT_FALSE(race()->playerWave());
        EXPECT_FALSE(race()->opponentWave());

        // Both strips, own above the opponent's; a resume into the pause between rounds clears the own one.
        fromServer("player_reconnecting", {{"playerId", "p-sam"}});
        ASSERT_TRUE(waitUntil([&] { return race()->shownState().isOpponentReconnecting; }));
        // Dropping the connection puts the player's own strip into reconnecting, while the
        // player_reconnecting event above set the opponent's.
        server.resetConnection();
        ASSERT_TRUE(waitUntil([&] { return race()->shownState().isReconnecting; }));
        EXPECT_TRUE(race()->ownStrip()->isVisible());
        EXPECT_TRUE(race()->opponentStrip()->isVisible());
        EXPECT_LT(race()->ownStrip()->y(), race()->opponentStrip()->y());
        EXPECT_LT(race()->opponentStrip()->y(), race()->appBar()->y());
        save(QStringLiteral("strips"));
        // The open hint panel covers no answer and neither button, strips and all.
        ASSERT_TRUE(race()->hintCard());
        // A widget's rectangle in the race screen's coordinates, so the hint panel and the buttons
        // compare wherever they sit in the widget tree.
        const auto onScreen = [&](const QWidget *w) { return QRect(w->mapTo(race(), QPoint(0, 0)), w->size()); };
        const QRect panel = onScreen(race()->hintCard()->panel());
        QList<const QWidget *> reachable{race()->actionButtons()->hintButton(), race()->actionButtons()->waveButton()};
        for (const MathAnswerButton *tile : race()->answerGrid()->buttons())
            reachable << tile;
        for (const QWidget *w : reachable)
            EXPECT_FALSE(onScreen(w).intersects(panel)) << w->objectName().toStdString();
        // Within 1250 ms of fake time the client sends race:resume, which the wait polls for.
        time->advance(1250ms);
        ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("race:resume").isEmpty(); }));
        // Resuming into round_results with problem s2 clears the own strip; player_reconnected
        // then clears the opponent's.
        fromServer("race:resume_state", {{"myKey", "p1"}, {"phase", "round_results"}, {"currentRound", 1},
                                         {"roundTimeRemainingMs", 30000}, {"currentProblem", raceScreenProblem("s2", "4 + 5 = ?", "9")}});
        fromServer("player_reconnected", {{"playerId", "p-sam"}});
        ASSERT_TRUE(waitUntil([&] { return !race()->shownState().isReconnecting && !race()->shownState().isOpponentReconnecting; }));
        EXPECT_FALSE(race()->ownStrip()->isVisible());
        EXPECT_FALSE(race()->opponentStrip()->isVisible());

        // A tap locks the answers until the server moves on.
        harness->click(option(true));
        EXPECT_EQ(race()->shownState().selectedAnswer, QStringLiteral("9"));
        EXPECT_FALSE(race()->answerGrid()->data().isEnabled);
        harness->click(option(false));
        EXPECT_EQ(race()->shownState().selectedAnswer, QStringLiteral("9")) << "a second tap changes nothing";
        // The server's result with the next problem unlocks the grid and shows s3.
        fromServer("race:answer_result", {{"isCorrect", true}, {"nextProblem", raceScreenProblem("s3", "7 + 8 = ?", "15")}});
        ASSERT_TRUE(waitUntil([&] { return race()->shownState().currentProblem->id == QStringLiteral("s3"); }));
        EXPECT_TRUE(race()->answerGrid()->data().isEnabled);
        EXPECT_EQ(race()->questionDisplay()->questionText(), QStringLiteral("7 + 8 = ?"));

        // Round winner p1 is the player's own key, so the breather shows a won round.
        fromServer("race:round_complete", {{"roundWinner", "p1"}});
        ASSERT_TRUE(reach(RaceStatus::breather));
        EXPECT_TRUE(race()->breather()->isVisible());
        EXPECT_FALSE(race()->answerGrid()->isVisible());
        EXPECT_EQ(race()->breather()->verdict()->text(), QStringLiteral("Round Won! \U0001F389"));
        EXPECT_EQ(race()->breather()->winner()->text(), QStringLiteral("Winner: YOU"));
        save(QStringLiteral("breather"));

        fromServer("race:start_next_round", {{"nextProblem", raceScreenProblem("s4", "6 + 6 = ?", "12")}});
        ASSERT_TRUE(reach(RaceStatus::playing));
        EXPECT_EQ(race()->appBar()->roundText()->text(), QStringLiteral("Round 2 of 3"));
        // A second won round decides the best of three at 2 - 0, so the race goes to results
        // without a third round.
        fromServer("race:round_complete", {{"roundWinner", "p1"}});
        ASSERT_TRUE(reach(RaceStatus::results));
        // winnerId matches the harness's player id; the play is recorded exactly once.
        fromServer("race:match_results", {{"winnerId", "pupil-1"}});
        ASSERT_TRUE(waitUntil([&] { return recorder->plays == 1; }));
        SpeedRaceResultsScreen *results = race()->results();
        ASSERT_TRUE(results);
        EXPECT_EQ(results->headline()->title()->text(), QStringLiteral("Match Victory! \U0001F389"));
        EXPECT_EQ(results->scoreLine()->text(), QStringLiteral("Score: 2 - 0"));
        save(QStringLiteral("results-won"));

        // Counted before leaving, so the check below sees whether leaving a decided race sent a
        // forfeit.
        const int forfeitsBefore = static_cast<int>(server.receivedEnvelopes("race:forfeit").size());
        // A guarded pointer that becomes null once the page is deleted, which the last checks rely
        // on.
        const QPointer<SpeedRaceScreen> page = race();
        harness->click(results->backButton());
        EXPECT_TRUE(backAtTheHub());
        EXPECT_EQ(server.receivedEnvelopes("race:forfeit").size(), forfeitsBefore) << "a decided race reports nothing";
        EXPECT_EQ(recorder->plays, 1);
        EXPECT_TRUE(noRaceTimersLeft());
        EXPECT_FALSE(page) << "the left page and its results are deleted";
        EXPECT_FALSE(harness->container->exists(raceGameControllerProvider)) << "the race goes with its screen";
        // Reset so the next window size counts plays from zero.
        recorder->plays = 0;
    }
}

// The other endings at both sizes: a draw from the server, the opponent leaving, and leaving by the forfeit
// question, which tells the server and returns to the hub.
TEST_F(SpeedRaceScreenTest, DrawnForfeitedAndLeftRaces)
{
    for (const QSize size : kRaceSizes) {
        SCOPED_TRACE(size.width());
        open(size);
        ASSERT_TRUE(reach(RaceStatus::countdown));
        time->advance(3s);
        ASSERT_TRUE(reach(RaceStatus::playing));
        // Three tied rounds decide a draw; the server's winner, when it comes, has the last word.
        for (int round = 1; round <= 3; ++round) {
            fromServer("race:round_complete", {{"roundWinner", "tie"}});
            ASSERT_TRUE(reach(round < 3 ? RaceStatus::breather : RaceStatus::results));
            if (round < 3) {
                fromServer("race:start_next_round");
                ASSERT_TRUE(reach(RaceStatus::playing));
            }
        }
        ASSERT_TRUE(race()->results());
        EXPECT_EQ(race()->results()->headline()->title()->text(), QStringLiteral("It's a Draw! \U0001F91D"));
        EXPECT_EQ(race()->results()->roundColumns().size(), 3);
        save(QStringLiteral("results-drawn"));
        // A later match result naming the player replaces the draw with a victory.
        fromServer("race:match_results", {{"winnerId", "pupil-1"}});
        ASSERT_TRUE(waitUntil([&] { return race()->shownState().matchWinnerId.has_value(); }));
        ASSERT_TRUE(race()->results());
        EXPECT_EQ(race()->results()->headline()->title()->text(), QStringLiteral("Match Victory! \U0001F389"));
        // Back is accepted on the results page without asking.
        EXPECT_TRUE(harness->router->back()) << "back is not held on the results";
        EXPECT_TRUE(backAtTheHub());

        open(size);
        ASSERT_TRUE(reach(RaceStatus::countdown));
        time->advance(3s);
        ASSERT_TRUE(reach(RaceStatus::playing));
        // The opponent's forfeit takes the race straight from playing to results.
        fromServer("match_forfeited");
        ASSERT_TRUE(reach(RaceStatus::results));
        EXPECT_EQ(race()->results()->headline()->title()->text(), QStringLiteral("OPPONENT FORFEITED! \U0001F389"));
        EXPECT_EQ(race()->results()->headline()->emoji(), QStringLiteral("\U0001F3C3\u200D\u2642\uFE0F\U0001F4A8"));
        save(QStringLiteral("results-forfeited"));
        harness->click(race()->results()->backButton());
        EXPECT_TRUE(backAtTheHub());

        // The back tile asks; Forfeit reports the running race and leaves.
        open(size);
        ASSERT_TRUE(reach(RaceStatus::countdown));
        time->advance(3s);
        ASSERT_TRUE(reach(RaceStatus::playing));
        EXPECT_EQ(race()->appBar()->backButton()->accessibleName(), QStringLiteral("Back"));
        // The question is read before its answers, above them or beside them, and the clock with its time.
        const QStringList faults = accessibleTreeFaults(&harness->window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        harness->click(race()->appBar()->backButton());
        ConfirmDialog *dialog = forfeitDialog();
        ASSERT_TRUE(dialog);
        // Confirming leaves for the hub and sends race:forfeit for the running race.
        harness->click(dialog->confirmButton());
        EXPECT_TRUE(backAtTheHub());
        ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("race:forfeit").isEmpty(); }));
        EXPECT_TRUE(noRaceTimersLeft());
        // Cleared so the next size's forfeit wait needs a new envelope.
        server.clearReceived();
    }
}

// Entered as the match-found page enters it, the race is alone on the stack: the desktop's back requests (Alt+Left,
// the mouse's back button) still ask whether to forfeit, and Forfeit leaves for the hub.
TEST_F(SpeedRaceScreenTest, AloneOnTheStackTheDesktopBackRequestsAskToForfeit)
{
    open(kRaceSizes.first(), true);
    // Entered with go, the race is the only route on the stack.
    ASSERT_EQ(harness->router->navigator()->routeCount(), 1);
    // Parented to the window, which owns and deletes it.
    new BackRequestFilter(&harness->window, harness->router);
    ASSERT_TRUE(reach(RaceStatus::countdown));
    time->advance(3s);
    ASSERT_TRUE(reach(RaceStatus::playing));
    // Alt+Left on the window and the mouse's back button over the race.
    const std::function<void()> requests[] = {
        [&] { QTest::keyClick(&harness->window, Qt::Key_Left, Qt::AltModifier); },
        [&] { QTest::mouseClick(race(), Qt::BackButton, Qt::NoModifier, race()->rect().center()); },
    };
    for (const auto &request : requests) {
        request();
        ConfirmDialog *dialog = forfeitDialog();
        ASSERT_TRUE(dialog);
        // Cancel keeps the race playing; each request opens a fresh dialog.
        harness->click(dialog->cancelButton());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(forfeitDialog());
        EXPECT_EQ(race()->shownState().status, RaceStatus::playing);
    }
    // Alt+Left again, this time confirmed: with no route below, the race still leaves for the hub
    // and reports the forfeit.
    requests[0]();
    ASSERT_TRUE(forfeitDialog());
    harness->click(forfeitDialog()->confirmButton());
    EXPECT_TRUE(backAtTheHub());
    ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("race:forfeit").isEmpty(); }));
}

// A refused start shows why with the opponent's name as given; its button goes back to the hub.
TEST_F(SpeedRaceScreenTest, StartFailureLeavesForTheHub)
{
    // The server aborts the handshake with peer_left instead of starting the race.
    startReply = QStringLiteral("match_aborted");
    startData = QJsonObject{{"reason", "peer_left"}};
    for (const QSize size : kRaceSizes) {
        open(size);
        ASSERT_TRUE(waitUntil([&] { return race() && race()->startFailure(); }));
        // The message names the opponent from the route extras.
        EXPECT_EQ(race()->startFailure()->messageView()->text(), QStringLiteral("Sam left before the match started."));
        // The race page stays hidden behind the failure view.
        EXPECT_FALSE(race()->racePage()->isVisible());
        save(QStringLiteral("start-failure"));
        harness->click(race()->startFailure()->backButton());
        EXPECT_TRUE(backAtTheHub());
        EXPECT_TRUE(noRaceTimersLeft());
    }
}

// A connection lost while the handshake is pending leaves the race with the snack bar.
TEST_F(SpeedRaceScreenTest, ConnectionLostBeforeTheStartLeavesWithAMessage)
{
    // Empty reply: the server never answers the handshake.
    startReply.clear();
    open(QSize(1280, 720));
    // Waits until the client has acknowledged, so the drop comes while the handshake is pending.
    ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("match_ready_ack").isEmpty(); }));
    server.resetConnection();
    EXPECT_TRUE(backAtTheHub());
    auto *messenger = harness->find<SnackBarMessenger>();
    ASSERT_TRUE(messenger && messenger->current());
    EXPECT_EQ(messenger->current()->message(), QStringLiteral("Connection lost. Please try again."));
    // No forfeit is sent for a match that never started.
    EXPECT_TRUE(server.receivedEnvelopes("race:forfeit").isEmpty());
}

// While the start is still awaited: the page shows bars and track over an empty body; the back tile asks and
// its Forfeit leaves without telling the server (there is no match yet); a back request leaves at once.
TEST_F(SpeedRaceScreenTest, SearchingAsksOnTheTileButLeavesAtOnceOnBack)
{
    // Empty reply keeps the race in its searching state.
    startReply.clear();
    open(QSize(1280, 720));
    ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("match_ready_ack").isEmpty(); }));
    ASSERT_EQ(race()->shownState().status, RaceStatus::searching);
    EXPECT_TRUE(race()->appBar()->isVisible());
    EXPECT_TRUE(race()->track()->isVisible());
    EXPECT_FALSE(race()->answerGrid()->isVisible());
    EXPECT_FALSE(race()->actionButtons()->isVisible());
    EXPECT_FALSE(race()->countdown()->isVisible());
    // Searching does not count as a race to forfeit, yet the back tile below still shows the
    // question.
    EXPECT_FALSE(race()->asksBeforeLeaving());

    harness->click(race()->appBar()->backButton());
    ConfirmDialog *dialog = forfeitDialog();
    ASSERT_TRUE(dialog);
    // Forfeit leaves without any race:forfeit, as checked at the end.
    harness->click(dialog->confirmButton());
    EXPECT_TRUE(backAtTheHub());

    open(QSize(1280, 720));
    ASSERT_TRUE(waitUntil([&] { return race() && race()->shownState().status == RaceStatus::searching; }));
    // A router back request leaves at once with no dialog.
    EXPECT_TRUE(harness->router->back());
    EXPECT_FALSE(forfeitDialog());
    EXPECT_TRUE(backAtTheHub());
    EXPECT_TRUE(server.receivedEnvelopes("race:forfeit").isEmpty());
    // The shared start gate gives up on the unanswered handshakes; nothing of the race is left running.
    time->advance(MatchStartGate::handshakeTimeout);
    EXPECT_TRUE(noRaceTimersLeft());
}
