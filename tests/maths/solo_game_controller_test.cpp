/*
 * Tests SoloGameController with a fake SoloRunServices, a real temporary database, and one
 * FakeTime serving as timer factory and both clocks. Each test starts from a row with 40 XP,
 * highest streak 3 and 2 games played. It then checks the countdown and question clock, the
 * storing of a finished run, hint costs kept as deltas, failed saves and level reads, and disposal
 * at each await. SoloTopicController is checked on how it parses the stored topic and persists a
 * choice.
 */
#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/games/maths_challenge/domain/services/solo_run_services.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_topic_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Counts the end-of-run calls; the level read waits `levelDelay` of fake time so a test can dispose meanwhile.
class FakeRunServices final : public SoloRunServices {
public:
    // levelDelay makes the level read sleep on fake time, so a test can dispose the controller
    // before the read returns.
    explicit FakeRunServices(std::shared_ptr<FakeTime> time) : time_(std::move(time)) {}

    QCoro::Task<PlayerLevel> playerLevel() override
    {
        if (levelDelay > 0ms) {
            auto pause = time_->sleep(levelDelay);
            co_await std::move(pause);
        }
        // The failure is thrown after any delay, so a delayed read still fails once time moves on.
        if (failLevel)
            throw std::runtime_error("no profile");
        co_return level;
    }
    QCoro::Task<void> recordPlaySession() override
    {
        // Counted before the possible throw, so a failed record still counts as a call.
        ++records;
        if (failRecord)
            throw std::runtime_error("streak store unavailable");
        co_return;
    }
    void requestSync() override { ++syncs; }

    PlayerLevel level = PlayerLevel::novice;
    std::chrono::milliseconds levelDelay{0};
    bool failLevel = false;
    bool failRecord = false;
    int records = 0;
    int syncs = 0;

private:
    std::shared_ptr<FakeTime> time_;
};

// Lets database jobs (another thread) come back, within a real-time bound.
bool settle(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

class SoloGameControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_shared<AppDatabase>(dir.filePath("db.sqlite"));
        services = std::make_shared<FakeRunServices>(time);
        // The baseline several expectations build on: for example, 140 XP after a run is 40 plus
        // ten right answers of 10 each.
        setRow(40, 3, 2);
    }

    std::unique_ptr<SoloGameController> makeController()
    {
        // The same FakeTime fills the three time roles, so one advance moves timers and both
        // clocks together.
        auto controller = std::make_unique<SoloGameController>(
            SoloGameController::Dependencies{database, services, time, time, time});
        // Waits until the initial stats load has landed, spotted when the state's XP matches the
        // stored row.
        EXPECT_TRUE(settle([&] { return controller->state().stats.totalXP == row().totalXp; }));
        return controller;
    }

    MathsProgressData row()
    {
        MathsDao dao(*database);
        return runTask(dao.getMathsProgress());
    }
    void setRow(qint64 xp, qint64 streak, qint64 games)
    {
        MathsDao dao(*database);
        MathsProgressCompanion changes;
        changes.totalXp = xp;
        changes.highestStreak = streak;
        changes.gamesPlayed = games;
        runTask(dao.updateMathsProgress(changes));
    }

    // Starts a run and lets its countdown pass.
    void startPlaying(SoloGameController &c, int step = 2)
    {
        // startGame returns true on success. The 3 s advance covers the countdown seen in the
        // first test.
        ASSERT_TRUE(runTask(c.startGame(step, QuestionTopic::arithmetic)));
        time->advance(3s);
        ASSERT_EQ(c.state().state, SoloGameState::playing);
    }
    void answer(SoloGameController &c, bool right)
    {
        const auto &p = *c.state().currentProblem;
        // For a wrong answer it takes options[0] unless that is the correct one, then options[1];
        // this needs at least two options.
        const QString text = right ? p.correctAnswer : (p.options[0] == p.correctAnswer ? p.options[1] : p.options[0]);
        runTask(c.submitAnswer(text));
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<FakeRunServices> services;
};

} // namespace

TEST_F(SoloGameControllerTest, CountdownThenQuestionClockThenTimeout)
{
    auto c = makeController();
    EXPECT_EQ(c->state().stats.bestStreak, 3);
    // Step 8 is carried into the first problem's difficultyStep.
    ASSERT_TRUE(runTask(c->startGame(8, QuestionTopic::arithmetic)));
    EXPECT_EQ(c->state().state, SoloGameState::countdown);
    EXPECT_EQ(c->state().countdownTimer, 3);
    EXPECT_EQ(c->state().currentProblem->difficultyStep, 8);

    runTask(c->submitAnswer(c->state().currentProblem->correctAnswer)); // not answerable yet
    EXPECT_EQ(c->state().stats.totalProblems, 0);
    // Play starts at 3 s. Half a second into the question the shown time is 29. At 29 s it still
    // shows 1, and the timeout lands at 29.5 s, recorded as 29500 ms.
    time->advance(1s);
    EXPECT_EQ(c->state().countdownTimer, 2);
    time->advance(2s);
    EXPECT_EQ(c->state().state, SoloGameState::playing);
    EXPECT_EQ(c->state().timeRemaining, 30);
    time->advance(500ms);
    EXPECT_EQ(c->state().timeRemaining, 29);
    time->advance(28500ms);
    EXPECT_EQ(c->state().state, SoloGameState::playing);
    EXPECT_EQ(c->state().timeRemaining, 1);
    time->advance(500ms);
    ASSERT_EQ(c->state().state, SoloGameState::feedback);
    // A timeout records an empty selected answer and an incorrect attempt of type timeout.
    EXPECT_EQ(c->state().selectedAnswer, QString(""));
    const auto attempt = c->state().stats.attempts.last();
    EXPECT_EQ(attempt.submissionType, SubmissionType::timeout);
    EXPECT_FALSE(attempt.isCorrect);
    EXPECT_EQ(attempt.timeMs, 29500);

    // Feedback after a timeout lasts exactly 2000 ms: at 1999 ms it still shows, and at 2000 ms
    // the next problem starts with a full 30.
    time->advance(1999ms);
    EXPECT_EQ(c->state().state, SoloGameState::feedback);
    time->advance(1ms);
    EXPECT_EQ(c->state().state, SoloGameState::playing);
    EXPECT_EQ(c->state().currentProblemIndex, 1);
    EXPECT_EQ(c->state().timeRemaining, 30);
    // Destroying the controller and flushing must leave no fake timers running.
    c.reset();
    FakeTime::flush();
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST_F(SoloGameControllerTest, TenRightAnswersStoreTheRunOnceThroughTheProviders)
{
    ProviderContainer container({overrideWithValue(databaseProvider, database),
                                 overrideWithValue(soloRunServicesProvider, std::shared_ptr<SoloRunServices>(services)),
                                 overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time)),
                                 overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time)),
                                 overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time))});
    // The listener ignores every change; the subscription stays held for the whole test.
    auto subscription = container.listen<std::shared_ptr<SoloGameController>>(soloGameControllerProvider,
                                                                               [](const auto &) {});
    auto c = container.read(soloGameControllerProvider);
    ASSERT_TRUE(settle([&] { return c->state().stats.totalXP == 40; }));
    startPlaying(*c);
    for (int i = 0; i < 10; ++i) {
        answer(*c, true);
        ASSERT_EQ(c->state().state, SoloGameState::feedback);
        // Nothing is written until the tenth answer; between answers the 1 s advance moves from
        // feedback to the next problem.
        if (i < 9) {
            EXPECT_EQ(row().gamesPlayed, 2) << "nothing is stored before the tenth answer";
            time->advance(1s);
        }
    }
    EXPECT_EQ(services->records, 1);
    EXPECT_EQ(services->syncs, 1);
    const auto stored = row();
    // 40 + 10 × 10 = 140 XP, one more game, and a highest streak of 10 from the run's ten in a
    // row.
    EXPECT_EQ(stored.totalXp, 140);
    EXPECT_EQ(stored.gamesPlayed, 3);
    EXPECT_EQ(stored.highestStreak, 10);
    // The expected timestamp is now with its milliseconds cut off, which is the precision that
    // lands in the row.
    EXPECT_EQ(stored.lastModifiedLocal, time->now().addMSecs(-time->now().time().msec()));
    // After the tenth answer the state is still feedback, and one second later it becomes results.
    time->advance(1s);
    EXPECT_EQ(c->state().state, SoloGameState::results);
    EXPECT_EQ(c->state().stats.totalXP, 140);
}

TEST_F(SoloGameControllerTest, HintsAreStoredAtOnceAsChangesNeverBelowZero)
{
    // A row of 3 XP shows the floor: the first hint takes it to 1, and the next costs are clamped
    // at 0.
    setRow(3, 3, 2);
    auto c = makeController();
    startPlaying(*c);
    const int expected[] = {1, 0, 0};
    for (int stored : expected) {
        runTask(c->useHint());
        EXPECT_EQ(row().totalXp, stored);
    }
    // A fourth call leaves the hint level at 3 and the row at 0.
    runTask(c->useHint());
    EXPECT_EQ(c->state().activeHintLevel, 3);
    EXPECT_EQ(row().totalXp, 0);

    // A sync merge raises the row mid-run: the run's changes are added to it, not written over it.
    setRow(50, 3, 2);
    answer(*c, true);
    time->advance(1s);
    runTask(c->useHint());
    // 50 from the raised row, +10 for the answer, −2 for this problem's hint. The earlier clamped
    // costs are not applied again.
    EXPECT_EQ(row().totalXp, 50 + 10 - 2);
    for (int i = 0; i < 9; ++i) {
        answer(*c, true);
        time->advance(1s);
    }
    ASSERT_EQ(c->state().state, SoloGameState::results);
    // Nine more right answers add 90, so the run's net change of +98 lands on the raised 50.
    EXPECT_EQ(row().totalXp, 50 + 100 - 2);
}

TEST_F(SoloGameControllerTest, RunLeftEarlyKeepsOnlyItsHintCosts)
{
    auto c = makeController();
    startPlaying(*c);
    runTask(c->useHint());
    for (int i = 0; i < 5; ++i) {
        answer(*c, true);
        time->advance(1s);
    }
    c.reset();
    FakeTime::flush();
    const auto stored = row();
    // Only the −2 hint cost stays. The five answers' XP, the game count and the streak are not
    // stored, and no session is recorded.
    EXPECT_EQ(stored.totalXp, 38);
    EXPECT_EQ(stored.gamesPlayed, 2);
    EXPECT_EQ(stored.highestStreak, 3);
    EXPECT_EQ(services->records, 0);
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST_F(SoloGameControllerTest, FailedFinalSaveIsLoggedAndStillReachesResults)
{
    services->failRecord = true;
    LogCapture::clear();
    auto c = makeController();
    startPlaying(*c);
    for (int i = 0; i < 10; ++i) {
        // Wrong answers, each followed by the 2 s feedback pause, still run out all ten questions.
        answer(*c, false);
        time->advance(2s);
    }
    EXPECT_EQ(c->state().state, SoloGameState::results);
    // A failed record means no sync is requested, and the error is logged at error level.
    EXPECT_EQ(services->syncs, 0);
    EXPECT_TRUE(LogCapture::contains("streak store unavailable"));
    EXPECT_FALSE(LogCapture::entries(LogLevel::error).isEmpty());
}

TEST_F(SoloGameControllerTest, FailedLevelReadPlaysAsNovice)
{
    services->failLevel = true;
    // master would be used if the read succeeded. The failure falls back to novice, so the algebra
    // choice is not honoured.
    services->level = PlayerLevel::master;
    auto c = makeController();
    ASSERT_TRUE(runTask(c->startGame(2, QuestionTopic::algebra)));
    // The check relies on algebra problem text holding a line break and arithmetic text not.
    EXPECT_FALSE(c->state().currentProblem->text.contains('\n')) << "novices get arithmetic";
}

TEST_F(SoloGameControllerTest, DisposalDuringAwaitsPublishesNothingButTheTenthSaveLands)
{
    // During the level read.
    services->levelDelay = 100ms;
    auto c = makeController();
    int published = 0;
    QObject::connect(c.get(), &NotifierBase::stateChanged, [&] { ++published; });
    auto start = c->startGame(2, QuestionTopic::arithmetic);
    // Disposed while the level read sleeps: once time moves, startGame returns false and no state
    // is ever published.
    c->dispose();
    time->advance(100ms);
    EXPECT_FALSE(runTask(std::move(start)));
    EXPECT_EQ(published, 0);

    // During the initial stats load.
    auto early = std::make_unique<SoloGameController>(SoloGameController::Dependencies{database, services, time, time, time});
    // The controller is dropped while its initial stats load is still in flight.
    early.reset();
    row(); // queued behind the early load on the database thread
    FakeTime::flush();

    // During the tenth answer's save.
    services->levelDelay = 0ms;
    auto last = makeController();
    startPlaying(*last);
    for (int i = 0; i < 9; ++i) {
        answer(*last, true);
        time->advance(1s);
    }
    // The tenth answer's task is started, then the controller is destroyed. Running the task to
    // the end must still store the run and request one sync.
    auto tenth = last->submitAnswer(last->state().currentProblem->correctAnswer);
    last.reset();
    runTask(std::move(tenth));
    EXPECT_TRUE(settle([&] { return services->syncs == 1; }));
    EXPECT_EQ(row().gamesPlayed, 3);
    EXPECT_EQ(row().totalXp, 140);
    FakeTime::flush();
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST(SoloTopicControllerTest, StoredTopicAndChoice)
{
    QTemporaryDir dir;
    struct Case {
        std::optional<QString> stored;
        QuestionTopic expected;
    };
    // Only the exact lowercase names are recognised. A missing, unknown or differently cased value
    // falls back to arithmetic.
    const Case cases[] = {{std::nullopt, QuestionTopic::arithmetic},
                          {QString("algebra"), QuestionTopic::algebra},
                          {QString("arithmetic"), QuestionTopic::arithmetic},
                          {QString("geometry"), QuestionTopic::arithmetic},
                          {QString("Algebra"), QuestionTopic::arithmetic}};
    int n = 0;
    for (const auto &c : cases) {
        // A separate file per case, so no stored value leaks into the next case.
        auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QString("prefs%1.json").arg(n++)));
        if (c.stored)
            preferences->setString("maths_solo_topic", *c.stored);
        SoloTopicController controller(preferences);
        EXPECT_EQ(controller.state(), c.expected) << c.stored.value_or("none").toStdString();
    }
    auto preferences = std::make_shared<PreferencesStore>(dir.filePath("chosen.json"));
    SoloTopicController controller(preferences);
    controller.choose(QuestionTopic::algebra);
    EXPECT_EQ(controller.state(), QuestionTopic::algebra);
    // A fresh store on the same file reads the choice back, so choose() wrote it through to disk.
    EXPECT_EQ(PreferencesStore(dir.filePath("chosen.json")).getString("maths_solo_topic"), QString("algebra"));
}
