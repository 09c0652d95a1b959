/*
 * Tests the solo maths game controller against a real database in a temporary directory, a fake
 * clock that drives every countdown, question timer and feedback pause, and an offline sync
 * manager whose reachability checks count sync requests. Each fixture controller is built from the
 * same shared database, level source, streak service and clock, and the tests wait for it to load
 * the stored stats before starting a run. The runs check what reaches the stored progress row and
 * when: hint costs at once, the whole run only on the tenth answer, and nothing but hint costs
 * when a run is abandoned. A last test checks how the topic controller reads and stores its chosen
 * topic in a preferences file.
 */
#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/services/play_recorder_service.h"
#include "app/core/services/streak_service.h"
#include "tests/support/fake_network_info.h"
#include "app/features/games/maths_challenge/data/maths_progress_local_source.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_topic_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/run_task.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <functional>

using namespace std::chrono_literals;

namespace {

// The level read waits `levelDelay` of fake time so a test can dispose meanwhile.
struct LevelSource {
    // Set to the fixture's fake clock in SetUp, so the sleep in read runs on the same clock the
    // tests advance.
    std::shared_ptr<FakeTime> time;
    PlayerLevel level = PlayerLevel::novice;
    std::chrono::milliseconds levelDelay{0};
    bool failLevel = false;

    // Sleeps first, then fails or answers, so a test can dispose the controller while the read is
    // pending, and a failing read throws only after the delay.
    QCoro::Task<PlayerLevel> read()
    {
        if (levelDelay > 0ms) {
            auto pause = time->sleep(levelDelay);
            co_await std::move(pause);
        }
        if (failLevel)
            throw std::runtime_error("no profile");
        co_return level;
    }
};

class SoloGameControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_shared<AppDatabase>(dir.filePath("db.sqlite"));
        // Held by shared pointer so tests can change level, delay or failure after the controller
        // is built; the reader lambda in dependencies() reads this same object.
        levels = std::make_shared<LevelSource>(LevelSource{time});
        streaks = std::make_shared<StreakService>(database, time);
        // Offline: every sync request stops at the reachability check, which counts it.
        network->online = false;
        sync = syncManagerOn(database, network, time);
        // Baseline row of 40 XP, best streak 3 and two games played; expected totals such as 140
        // and 38 below start from these numbers.
        setRow(40, 3, 2);
    }

    SoloGameController::Dependencies dependencies()
    {
        // The recorder reaches the sync manager through a getter returning the fixture's instance,
        // so every controller shares one sync counter.
        auto recorder = std::make_shared<PlayRecorderService>(streaks, [sync = sync]() { return sync; });
        // The same fake clock fills each of the last three slots, so advancing it drives all the
        // controller's timing.
        return {std::make_shared<MathsProgressLocalSource>(database), [levels = levels]() { return levels->read(); },
                recorder, time, time, time};
    }
    std::unique_ptr<SoloGameController> makeController()
    {
        auto controller = std::make_unique<SoloGameController>(dependencies());
        // The constructor loads the stats asynchronously; waiting until the shown total matches
        // the stored row ensures that load has finished before the test starts a run.
        EXPECT_TRUE(waitUntil([&] { return controller->state().stats.totalXP == row().totalXp; }));
        return controller;
    }

    // With the network offline each sync request ends at the reachability check, so the number of
    // checks equals the number of requests.
    int syncRequests() const { return network->checks; }
    // Days the streak service recorded.
    DailyStreakData streakRow()
    {
        StreakDao dao(*database);
        return runTask(dao.getDailyStreak());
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
    void startPlaying(SoloGameController &c, int step = 2, QuestionTopic topic = QuestionTopic::arithmetic)
    {
        // The start resolves with the game in its countdown; the 3 s advance then passes the
        // three-second countdown.
        ASSERT_TRUE(runTask(c.startGame(step, topic)));
        time->advance(3s);
        ASSERT_EQ(c.state().state, SoloGameState::playing);
    }
    void answer(SoloGameController &c, bool right)
    {
        const auto &p = *c.state().currentProblem;
        // A wrong answer is the first option unless that one is correct, then the second, so it
        // differs from the correct answer whenever the options are distinct.
        const QString text = right ? p.correctAnswer : (p.options[0] == p.correctAnswer ? p.options[1] : p.options[0]);
        runTask(c.submitAnswer(text));
    }

    // Declared first, so it is destroyed last, after the database whose file lives in it.
    QTemporaryDir dir;
    // Initialised in its declaration so SetUp can hand it to the level source, streak service and
    // sync manager.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LevelSource> levels;
    std::shared_ptr<StreakService> streaks;
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    std::shared_ptr<CloudSyncManager> sync;
};

} // namespace

TEST_F(SoloGameControllerTest, CountdownThenQuestionClockThenTimeout)
{
    auto c = makeController();
    // The loaded stats show the stored best streak of 3 from SetUp.
    EXPECT_EQ(c->state().stats.bestStreak, 3);
    ASSERT_TRUE(runTask(c->startGame(8, QuestionTopic::arithmetic)));
    EXPECT_EQ(c->state().state, SoloGameState::countdown);
    EXPECT_EQ(c->state().countdownTimer, 3);
    EXPECT_EQ(c->state().currentProblem->difficultyStep, 8);

    // Still in the countdown, so the answer is dropped and no attempt is counted.
    runTask(c->submitAnswer(c->state().currentProblem->correctAnswer)); // not answerable yet
    EXPECT_EQ(c->state().stats.totalProblems, 0);
    time->advance(1s);
    EXPECT_EQ(c->state().countdownTimer, 2);
    time->advance(2s);
    EXPECT_EQ(c->state().state, SoloGameState::playing);
    // The question clock starts at 30 once the three countdown seconds are over.
    EXPECT_EQ(c->state().timeRemaining, 30);
    time->advance(500ms);
    // Half a second in, 29.5 s remain and the clock shows 29.
    EXPECT_EQ(c->state().timeRemaining, 29);
    time->advance(28500ms);
    EXPECT_EQ(c->state().state, SoloGameState::playing);
    // At 29.0 s elapsed the clock shows 1 and the question is still open.
    EXPECT_EQ(c->state().timeRemaining, 1);
    time->advance(500ms);
    // Another 500 ms makes 29.5 s elapsed, when the question times out here; that is why the
    // attempt records 29500 ms and not 30000.
    ASSERT_EQ(c->state().state, SoloGameState::feedback);
    // A timeout selects nothing, so the selected answer is empty.
    EXPECT_EQ(c->state().selectedAnswer, QString(""));
    const auto attempt = c->state().stats.attempts.last();
    EXPECT_EQ(attempt.submissionType, SubmissionType::timeout);
    EXPECT_FALSE(attempt.isCorrect);
    EXPECT_EQ(attempt.timeMs, 29500);

    // Feedback holds for 2 s: at 1999 ms it still shows, and the next millisecond moves to the
    // next question with a fresh 30 s clock.
    time->advance(1999ms);
    EXPECT_EQ(c->state().state, SoloGameState::feedback);
    time->advance(1ms);
    EXPECT_EQ(c->state().state, SoloGameState::playing);
    EXPECT_EQ(c->state().currentProblemIndex, 1);
    EXPECT_EQ(c->state().timeRemaining, 30);
    // Destroying the controller must cancel its timers; flush runs anything still queued before
    // the count is checked.
    c.reset();
    FakeTime::flush();
    EXPECT_EQ(time->activeTimers(), 0);
}

TEST_F(SoloGameControllerTest, TenRightAnswersStoreTheRunOnceThroughTheProviders)
{
    // The controller is built from providers here; the level comes as ready data set to master,
    // and the database, streak service and sync manager are the fixture's own.
    ProviderContainer container(onFakeTime(time, {overrideWithValue(databaseProvider, database),
                                                  overrideWithValue(playerLevelProvider, AsyncValue<PlayerLevel>::data(PlayerLevel::master)),
                                                  overrideWithValue(streakServiceProvider, streaks),
                                                  overrideWithValue(cloudSyncManagerProvider, sync)}));
    // Keeps a subscription to the controller provider open for the whole test.
    auto subscription = container.listen<std::shared_ptr<SoloGameController>>(soloGameControllerProvider,
                                                                               [](const auto &) {});
    auto c = container.read(soloGameControllerProvider);
    // 40 is the stored total from SetUp, so this waits for the stats to load.
    ASSERT_TRUE(waitUntil([&] { return c->state().stats.totalXP == 40; }));
    startPlaying(*c, 2, QuestionTopic::algebra);
    // A master level yields algebra problems whose text has a line break; a novice gets arithmetic
    // without one, as the failed-level test checks.
    EXPECT_TRUE(c->state().currentProblem->text.contains('\n')) << "the level came from the player-level provider";
    for (int i = 0; i < 10; ++i) {
        answer(*c, true);
        ASSERT_EQ(c->state().state, SoloGameState::feedback);
        // Each of the first nine right answers leaves the row untouched; 1 s is enough to leave
        // the feedback after a right answer.
        if (i < 9) {
            EXPECT_EQ(row().gamesPlayed, 2) << "nothing is stored before the tenth answer";
            time->advance(1s);
        }
    }
    // The tenth answer records today in the streak service, starting a streak of one.
    EXPECT_EQ(streakRow().lastPlayedDate, StreakService::dateString(time->now()));
    EXPECT_EQ(streakRow().currentStreak, 1);
    EXPECT_EQ(syncRequests(), 1);
    const auto stored = row();
    // 40 stored plus 100 for ten right answers gives 140; games played goes from 2 to 3 and the
    // best streak from 3 to the run's 10.
    EXPECT_EQ(stored.totalXp, 140);
    EXPECT_EQ(stored.gamesPlayed, 3);
    EXPECT_EQ(stored.highestStreak, 10);
    // The stored modification time is the clock's now with its milliseconds dropped.
    EXPECT_EQ(stored.lastModifiedLocal, time->now().addMSecs(-time->now().time().msec()));
    time->advance(1s);
    // Results appear only after the last feedback ends, and the shown total matches the stored
    // one.
    EXPECT_EQ(c->state().state, SoloGameState::results);
    EXPECT_EQ(c->state().stats.totalXP, 140);
}

TEST_F(SoloGameControllerTest, HintsAreStoredAtOnceAsChangesNeverBelowZero)
{
    // Only 3 XP stored, so the hint costs run into zero.
    setRow(3, 3, 2);
    auto c = makeController();
    startPlaying(*c);
    // The first hint takes 2 (3 to 1), the second can take only the remaining 1, the third finds 0
    // and stays there.
    const int expected[] = {1, 0, 0};
    for (int stored : expected) {
        runTask(c->useHint());
        EXPECT_EQ(row().totalXp, stored);
    }
    // A fourth hint is refused: the hint level stays at 3 and nothing more is stored.
    runTask(c->useHint());
    EXPECT_EQ(c->state().activeHintLevel, 3);
    EXPECT_EQ(row().totalXp, 0);

    // A sync merge raises the row mid-run: the run's changes are added to it, not written over it.
    setRow(50, 3, 2);
    answer(*c, true);
    time->advance(1s);
    runTask(c->useHint());
    EXPECT_EQ(row().totalXp, 50 - 2) << "the hint stores its cost, not the run's answers";
    for (int i = 0; i < 9; ++i) {
        answer(*c, true);
        time->advance(1s);
    }
    ASSERT_EQ(c->state().state, SoloGameState::results);
    // After the row is replaced with 50, only later changes count: 100 for the ten right answers
    // and 2 for the hint on the second question give 148; the earlier hint costs went with the
    // replaced row.
    EXPECT_EQ(row().totalXp, 50 + 100 - 2);
}

// The run's total may pay a hint the stored total cannot (it stops at 0): the run's end books what is owed, so
// the stored total is the run's total, as the results show it.
TEST_F(SoloGameControllerTest, HintCostTheStoredTotalCouldNotPayIsTakenAtTheEnd)
{
    // Stored XP before the run and how many answers come before the single hint.
    struct Case {
        const char *name;
        qint64 stored;
        int answersBeforeHint;
    };
    // With 0 stored the hint comes after one answer, with 1 stored after three; in both the stored
    // row cannot pay 2 and stops at 0.
    const Case cases[] = {{"nothing stored", 0, 1}, {"1 XP stored", 1, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRow(c.stored, 3, 2);
        auto controller = makeController();
        startPlaying(*controller);
        for (int i = 0; i < 10; ++i) {
            if (i == c.answersBeforeHint) {
                runTask(controller->useHint());
                EXPECT_EQ(row().totalXp, 0);
            }
            answer(*controller, true);
            time->advance(1s);
        }
        ASSERT_EQ(controller->state().state, SoloGameState::results);
        // 0 + 100 − 2 = 98 and 1 + 100 − 2 = 99: the end of the run books the unpaid part so the
        // row and the results agree.
        EXPECT_EQ(controller->state().stats.totalXP, c.stored + 100 - 2);
        EXPECT_EQ(row().totalXp, c.stored + 100 - 2);
    }
}

TEST_F(SoloGameControllerTest, RunLeftEarlyKeepsOnlyItsHintCosts)
{
    struct Case {
        const char *name;
        int answersBeforeHint;
        int answersAfterHint;
    };
    // A hint before any answer then five answers, or nine answers then the hint; either way the
    // run never reaches a tenth answer.
    const Case cases[] = {{"hint first", 0, 5}, {"nine answers, then a hint", 9, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setRow(40, 3, 2);
        auto controller = makeController();
        startPlaying(*controller);
        auto play = [&](int answers) {
            for (int i = 0; i < answers; ++i) {
                answer(*controller, true);
                time->advance(1s);
            }
        };
        play(c.answersBeforeHint);
        runTask(controller->useHint());
        play(c.answersAfterHint);
        controller.reset(); // the run is forfeited
        FakeTime::flush();
        const auto stored = row();
        // Only the 2 XP hint cost leaves the 40 baseline; games played and best streak keep
        // SetUp's values, no streak day is recorded, no sync is asked and no timer is left.
        EXPECT_EQ(stored.totalXp, 40 - 2);
        EXPECT_EQ(stored.gamesPlayed, 2);
        EXPECT_EQ(stored.highestStreak, 3);
        EXPECT_EQ(streakRow().lastPlayedDate, std::nullopt);
        EXPECT_EQ(syncRequests(), 0);
        EXPECT_EQ(time->activeTimers(), 0);
    }
}

TEST_F(SoloGameControllerTest, FailedFinalSaveIsLoggedAndStillReachesResults)
{
    // A played-dates text that is not a list makes the streak record fail.
    StreakDao streakDao(*database);
    DailyStreakCompanion broken;
    broken.playedDates = QString("not a list");
    runTask(streakDao.updateDailyStreak(broken));
    // Cleared so the checks below see only this test's log entries.
    LogCapture::clear();
    auto c = makeController();
    startPlaying(*c);
    for (int i = 0; i < 10; ++i) {
        answer(*c, false);
        // 2 s lets the feedback after a wrong answer end before the next one.
        time->advance(2s);
    }
    EXPECT_EQ(c->state().state, SoloGameState::results);
    // The streak record fails after the run is stored, and no sync request follows.
    EXPECT_EQ(syncRequests(), 0);
    EXPECT_EQ(row().gamesPlayed, 3) << "the run itself was stored before the streak record failed";
    EXPECT_TRUE(LogCapture::contains("saving the finished run failed"));
    EXPECT_FALSE(LogCapture::entries(LogLevel::error).isEmpty());
}

TEST_F(SoloGameControllerTest, FailedLevelReadPlaysAsNovice)
{
    // The level is master but the read throws, so a master problem would show the fallback was not
    // taken.
    levels->failLevel = true;
    levels->level = PlayerLevel::master;
    auto c = makeController();
    ASSERT_TRUE(runTask(c->startGame(2, QuestionTopic::algebra)));
    EXPECT_FALSE(c->state().currentProblem->text.contains('\n')) << "novices get arithmetic";
}

TEST_F(SoloGameControllerTest, DisposalDuringAwaitsPublishesNothingButTheTenthSaveLands)
{
    // During the level read.
    levels->levelDelay = 100ms;
    auto c = makeController();
    int published = 0;
    QObject::connect(c.get(), &NotifierBase::stateChanged, [&] { ++published; });
    // The start stays suspended in the 100 ms level read while dispose runs.
    auto start = c->startGame(2, QuestionTopic::arithmetic);
    c->dispose();
    time->advance(100ms);
    // When the read finishes the start reports false, and no state change was published.
    EXPECT_FALSE(runTask(std::move(start)));
    EXPECT_EQ(published, 0);

    // During the initial stats load.
    auto early = std::make_unique<SoloGameController>(dependencies());
    // Destroyed straight after construction, while its stats load is still pending.
    early.reset();
    row(); // queued behind the early load on the database thread
    FakeTime::flush();

    // During the tenth answer's save.
    levels->levelDelay = 0ms;
    // Delay back to zero so the next controller loads and starts without waiting.
    auto last = makeController();
    startPlaying(*last);
    for (int i = 0; i < 9; ++i) {
        answer(*last, true);
        time->advance(1s);
    }
    // The tenth answer's task is kept and the controller destroyed before it finishes; the save
    // still lands as in a full run: one sync request, games 3, XP 140.
    auto tenth = last->submitAnswer(last->state().currentProblem->correctAnswer);
    last.reset();
    runTask(std::move(tenth));
    EXPECT_TRUE(waitUntil([&] { return syncRequests() == 1; }));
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
    // Only the exact lower-case names are read back; an unknown name, a capitalised one or none
    // falls back to arithmetic.
    const Case cases[] = {{std::nullopt, QuestionTopic::arithmetic},
                          {QString("algebra"), QuestionTopic::algebra},
                          {QString("arithmetic"), QuestionTopic::arithmetic},
                          {QString("geometry"), QuestionTopic::arithmetic},
                          {QString("Algebra"), QuestionTopic::arithmetic}};
    int n = 0;
    for (const auto &c : cases) {
        // A fresh file per case, so no stored value carries into the next case.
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
    // A separate store over the same file reads the choice back, so choose wrote it to the file
    // and not only to memory.
    EXPECT_EQ(PreferencesStore(dir.filePath("chosen.json")).getString("maths_solo_topic"), QString("algebra"));
}
