/*
 * Tests the competition home screen wired to a real CompetitionController over the fixture's fake
 * backend, and checks when the screen asks GET /quiz/status again. Each test calls open(), which
 * installs the first reply, builds the controller and the screen, and routes every controller
 * state change into a screen refresh. It then waits until the status card stops spinning. The
 * first test drives the countdown with the fake clock and counts re-checks once the opening time
 * passes. The second covers network reports and an app resume, with and without a known next
 * window.
 */
#include "app/features/games/vantrel_quiz/data/repositories/quiz_attempt_store.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"
#include "app/features/games/vantrel_quiz/presentation/screens/competition_home_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_status_card.h"
#include "tests/vantrel_quiz/quiz_fixture.h"
#include "tests/support/fake_app_lifecycle.h"

namespace {

using namespace std::chrono_literals;

// The home over a real controller: when it asks the backend again.
class CompetitionHomeScreenTest : public QuizFixture {
protected:
    // The controller is always built for uid 'u1', so that user row must exist before any test
    // opens the screen.
    void SetUp() override
    {
        onDb([](DbSession &s) {
            s.execute(QStringLiteral("INSERT INTO users (uid, email, display_name, age_category) VALUES ('u1', 'a@b.c', 'Ada', 'beginner')"),
                      {}, {QStringLiteral("users")});
        });
    }
    // The reply is registered before the controller exists, so the very first status request finds
    // it. The card must be spinning straight after construction; advance(0ms) lets timers due at
    // the current fake instant fire, and then the test waits for the reply to arrive.
    void open(FakeReply status)
    {
        server.on("GET", "/quiz/status", std::move(status));
        controller = std::make_shared<CompetitionController>(CompetitionController::Dependencies{
            QStringLiteral("u1"), std::make_shared<QuizAttemptStore>(db, prefs), timeService, network, repository, recorder, time, time});
        CompetitionHomeScreen::Dependencies deps;
        deps.controller = controller;
        deps.networkInfo = network;
        deps.lifecycle = lifecycle;
        deps.timers = time;
        deps.wallClock = time;
        home = std::make_unique<CompetitionHomeScreen>(deps);
        // Without this connection the card would keep its first model, because controller state
        // changes reach the screen only through refresh().
        QObject::connect(controller.get(), &NotifierBase::stateChanged, home.get(), [this] { home->refresh(); });
        EXPECT_TRUE(home->statusCard()->isSpinning());
        time->advance(0ms);
        waitUntil([&] { return !home->statusCard()->isSpinning(); });
    }
    // The backend reply travels over loopback rather than through the fake clock, so this spins
    // the real event loop for up to 10 s. Because ASSERT_TRUE sits in a void helper, a failure
    // records the test as failed but returns only from the helper.
    void waitUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(10s);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        ASSERT_TRUE(done());
    }
    int statusCalls() const { return server.count("GET", "/quiz/status"); }

    // A fake lifecycle lets the second test switch between paused and resumed by hand.
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<CompetitionController> controller;
    std::unique_ptr<CompetitionHomeScreen> home;
};

} // namespace

// The window opens 3 s after the fake now: after 1 s the pill reads 0m 2s, after 2 more 0m 0s, and
// all of this comes from the device clock with no further request.
TEST_F(CompetitionHomeScreenTest, CountdownTicksOnTheDeviceClockAndRechecksOnceTheWindowOpens)
{
    const QDateTime opens = time->now().addSecs(3);
    open(FakeReply::json(200, QJsonObject{{"phase", "closed"}, {"nextWindowOpen", opens.toString(Qt::ISODate)}}));
    EXPECT_EQ(home->statusCard()->model().kind, QuizStatusCardModel::Kind::notOpenYet);
    time->advance(1s);
    EXPECT_EQ(home->statusCard()->model().pill, QString("Opens in 0m 2s"));
    time->advance(2s);
    EXPECT_EQ(home->statusCard()->model().pill, QString("Opens in 0m 0s"));
    EXPECT_EQ(statusCalls(), 1);
    // The reply is swapped before the tick that crosses the opening, so the single re-check sees
    // the open phase.
    server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "open"}}));
    time->advance(1s); // now past the opening: one re-check, the spinner meanwhile
    // A loaded machine may already have the loopback reply in hand by now.
    if (home->isRefreshing())
        EXPECT_TRUE(home->statusCard()->isSpinning());
    else
        EXPECT_EQ(statusCalls(), 2);
    // At one more second past the opening the count must still be 2, so the re-check happens once
    // per crossing and not once per tick.
    time->advance(1s); // a second negative tick starts nothing more
    waitUntil([&] { return !home->isRefreshing(); });
    EXPECT_EQ(statusCalls(), 2);
    EXPECT_EQ(home->statusCard()->model().button, "Start Challenge");
    // The screen is destroyed before the controller it holds, and together they must leave no
    // timer running on the fake clock.
    home.reset();
    controller.reset();
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST_F(CompetitionHomeScreenTest, ConnectivityAndResumeRulesForTheRecheck)
{
    // A 500 gives the offline card and leaves no next window, which is the condition under which
    // regaining connectivity triggers a re-check.
    open(FakeReply::error(500, "INTERNAL_ERROR", "down")); // offline card: no next window known
    EXPECT_EQ(home->statusCard()->model().kind, QuizStatusCardModel::Kind::offline);
    FakeTime::flush();
    EXPECT_EQ(statusCalls(), 1);
    // The first report stands for the status at subscription, which the access check has covered.
    network->report(false);
    FakeTime::flush();
    EXPECT_EQ(statusCalls(), 1);
    server.on("GET", "/quiz/status", FakeReply::json(200, QJsonObject{{"phase", "open"}}));
    // After the false report, going back online with no next window known asks the backend a
    // second time, and this reply moves the phase to open.
    network->report(true);
    waitUntil([&] { return statusCalls() == 2 && controller->state().phase == QuizPhase::open; });
    // With a next window known, coming back online asks nothing more; a resume does.
    server.on("GET", "/quiz/status",
              FakeReply::json(200, QJsonObject{{"phase", "closed"}, {"nextWindowOpen", time->now().addDays(2).toString(Qt::ISODate)}}));
    // Pausing and then resuming asks the backend again even though the app was online throughout,
    // so the count reaches 3.
    lifecycle->set(AppLifecycleState::paused);
    lifecycle->set(AppLifecycleState::resumed);
    waitUntil([&] { return statusCalls() == 3 && controller->state().nextWindowOpen.has_value(); });
    // The resume reply carried a next window two days away, so this online report must leave the
    // count at 3.
    network->report(true);
    FakeTime::flush();
    EXPECT_EQ(statusCalls(), 3);
}
