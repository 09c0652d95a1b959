/*
 * Tests the Zuno progress controller against a real database: loading creates or reads the single
 * progress row, saving level stars keeps the best result per level, and unlocking only ever raises
 * the stored section. Plays and sync requests go to a counting recorder, so each test checks how
 * many of each a step produced. Most tests get their controller from loadedController, which keeps
 * the provider alive and waits for the load to finish before any state is read. The last test
 * swaps the recorder for the real streak service and sync manager to check what a win stores and
 * requests.
 */
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"
#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/sync_providers.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "tests/zuno/zuno_test_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds on the shared puzzle fixture, which provides the database, the recorder, the fake clock
// and the SQL helpers used below.
class ZunoProgressControllerTest : public ZunoFixture {
protected:
    // The state once the load has been read back (the database runs jobs in order).
    std::shared_ptr<ZunoProgressController> loadedController()
    {
        // The listener keeps the provider alive. WinOfAControllerGoneMeanwhileIsStoredWithoutSync
        // shows that cancelling it and dropping the pointer removes the controller from the
        // container.
        subscription_ = container().listen<std::shared_ptr<ZunoProgressController>>(zunoProgressControllerProvider,
                                                                                     [](const auto &) {});
        auto controller = container().read(zunoProgressControllerProvider);
        // Without this the state could still be the pre-load default when the test compares it.
        settle();
        return controller;
    }

    // Held for the fixture's lifetime. UnlockTable cancels it between cases so the next case
    // builds a fresh controller.
    Subscription subscription_;
};

} // namespace

TEST_F(ZunoProgressControllerTest, EmptyTablesGetOneRowWithSectionOne)
{
    auto controller = loadedController();
    // Empty tables load as section 1, no level entries and 0 total stars, and the load writes
    // exactly one progress row.
    EXPECT_EQ(controller->state(), (ZunoProgressState{1, {}, 0}));
    EXPECT_EQ(scalar("SELECT COUNT(*) AS v FROM zuno_progress"), 1);
    EXPECT_EQ(scalar("SELECT highest_unlocked_section AS v FROM zuno_progress"), 1);
}

TEST_F(ZunoProgressControllerTest, StoredProgressIsLoaded)
{
    exec("INSERT INTO zuno_progress (highest_unlocked_section) VALUES (3)");
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (1, 3), (2, 1)");
    auto controller = loadedController();
    // The total is the sum of the stored level stars: 3 + 1 = 4.
    EXPECT_EQ(controller->state(), (ZunoProgressState{3, {{1, 3}, {2, 1}}, 4}));
    EXPECT_EQ(scalar("SELECT COUNT(*) AS v FROM zuno_progress"), 1);
}

TEST_F(ZunoProgressControllerTest, StarsOnlyGoUpAndEveryWinRecordsThePlay)
{
    auto controller = loadedController();
    struct Step {
        int stars;
        int storedStars;
        int total;
        int syncs;
    };
    // Traced on level 7. A first save of 2 stores 2 and syncs once. A later 1 is worse, so 2 stays
    // and no sync follows. A 3 improves it, giving 3 stored, a total of 3 and a second sync.
    const std::vector<Step> steps = {{2, 2, 2, 1}, {1, 2, 2, 1}, {3, 3, 3, 2}};
    int streakCalls = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.stars);
        runTask(controller->saveLevelStars(7, step.stars));
        // A play is recorded on every save, even one that stores nothing new.
        EXPECT_EQ(recorder->plays, ++streakCalls);
        EXPECT_EQ(recorder->syncs, step.syncs);
        EXPECT_EQ(controller->state().totalStars, step.total);
        EXPECT_EQ(controller->state().levelStars.value(7), step.storedStars);
        // Repeated saves for one level update a single row rather than adding rows.
        EXPECT_EQ(scalar("SELECT COUNT(*) AS v FROM zuno_level_progress"), 1);
        EXPECT_EQ(scalar("SELECT stars_earned AS v FROM zuno_level_progress WHERE level_id = 7"), step.storedStars);
    }
}

TEST_F(ZunoProgressControllerTest, BetterStoredResultMergedAfterTheLoadIsKept)
{
    auto controller = loadedController();
    // This row is written behind the controller's back after its load, so its state does not know
    // about it yet.
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (5, 3)");
    // Saving 2 must not overwrite the stored 3, and the controller's state adopts the stored
    // value, so the total becomes 3.
    runTask(controller->saveLevelStars(5, 2));
    EXPECT_EQ(scalar("SELECT stars_earned AS v FROM zuno_level_progress WHERE level_id = 5"), 3);
    EXPECT_EQ(controller->state().levelStars.value(5), 3);
    EXPECT_EQ(controller->state().totalStars, 3);
}

TEST_F(ZunoProgressControllerTest, StreakFailureStillSavesAndSyncs)
{
    auto controller = loadedController();
    // Makes the recorder's play step fail, to show that the save and the sync do not depend on it.
    recorder->failPlay = true;
    // Clearing first means the error entries checked below can only come from this save.
    LogCapture::clear();
    runTask(controller->saveLevelStars(4, 3));
    EXPECT_EQ(scalar("SELECT stars_earned AS v FROM zuno_level_progress WHERE level_id = 4"), 3);
    EXPECT_EQ(controller->state().levelStars.value(4), 3);
    EXPECT_EQ(recorder->syncs, 1);
    EXPECT_FALSE(LogCapture::entries(LogLevel::error).isEmpty());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("played_dates")));
}

TEST_F(ZunoProgressControllerTest, UnlockTable)
{
    struct Case {
        const char *name;
        const char *beforeLoad;
        const char *afterLoad;
        int sectionId;
        int expectedSection;
        int syncs;
    };
    // Traced cases. With the default row at 1, unlocking from section 1 stores 2. With 4 stored,
    // unlocking from 2 would give 3, so 4 stays and no sync is asked for. If the row is deleted
    // after the load, it is inserted again with 2. If 5 is merged after the load, unlocking from 2
    // keeps 5, though a sync is still requested.
    const std::vector<Case> cases = {
        {"opens the next section", "", "", 1, 2, 1},
        {"already open: nothing", "INSERT INTO zuno_progress (highest_unlocked_section) VALUES (4)", "", 2, 4, 0},
        {"row gone: inserted with the new section", "", "DELETE FROM zuno_progress", 1, 2, 1},
        {"never lowers a section merged meanwhile", "", "UPDATE zuno_progress SET highest_unlocked_section = 5", 2, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The per-case sync counts compared below require each case to start from an empty store
        // and zero counts.
        resetStore();
        // An empty string means no statement; testing the first character is enough to tell.
        if (*c.beforeLoad)
            exec(c.beforeLoad);
        auto controller = loadedController();
        if (*c.afterLoad)
            exec(c.afterLoad);
        runTask(controller->unlockNextSection(c.sectionId));
        EXPECT_EQ(scalar("SELECT highest_unlocked_section AS v FROM zuno_progress"), c.expectedSection);
        EXPECT_EQ(scalar("SELECT COUNT(*) AS v FROM zuno_progress"), 1);
        EXPECT_EQ(controller->state().highestUnlockedSection, c.expectedSection);
        EXPECT_EQ(recorder->syncs, c.syncs);
        // Releases the controller so the next case's loadedController reads a new one.
        subscription_.cancel();
    }
}

TEST_F(ZunoProgressControllerTest, TwoControllersLoadingTogetherMakeOneRow)
{
    // Both controllers share one local source, so their loads race over the same empty table.
    auto source = std::make_shared<ZunoProgressLocalSource>(db);
    ZunoProgressController first(source, recorder, time);
    ZunoProgressController second(source, recorder, time);
    // Both load tasks are created before either is run, so neither sees a row the other has
    // already written. One row must still result.
    auto a = first.loadProgress();
    auto b = second.loadProgress();
    runTask(std::move(a));
    runTask(std::move(b));
    EXPECT_EQ(scalar("SELECT COUNT(*) AS v FROM zuno_progress"), 1);
}

TEST_F(ZunoProgressControllerTest, WinOfAControllerGoneMeanwhileIsStoredWithoutSync)
{
    auto controller = loadedController();
    // The save task is created while the controller still exists, then the controller is removed
    // before the task runs.
    auto save = controller->saveLevelStars(9, 2);
    subscription_.cancel();
    controller.reset();
    // Confirms the provider was disposed before the save runs.
    EXPECT_FALSE(container().exists(zunoProgressControllerProvider));
    // The stars still reach the database and the play is counted, but no sync is requested for a
    // controller that is gone.
    runTask(std::move(save));
    EXPECT_EQ(scalar("SELECT stars_earned AS v FROM zuno_level_progress WHERE level_id = 9"), 2);
    EXPECT_EQ(recorder->syncs, 0);
    EXPECT_EQ(recorder->plays, 1);
}

// The container's own recorder: a win reaches the real streak service (today's date stored) and asks the real
// sync manager for a cycle (which checks the network first); a damaged played-dates value fails the streak
// step only.
TEST(ZunoProgressServicesTest, AWinRecordsTheDayAndRequestsASync)
{
    struct Case {
        const char *name;
        const char *playedDates; // stored before the win; null: no streak row
        bool dayRecorded;
    };
    const std::vector<Case> cases = {
        {"fresh store", nullptr, true},
        {"damaged played dates", "not json", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        auto time = std::make_shared<FakeTime>();
        auto network = std::make_shared<FakeNetworkInfo>();
        // The network is offline. The test still expects the sync manager to have checked it at
        // least once after a win.
        network->online = false;
        auto prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
        auto sync = std::make_shared<CloudSyncManager>(
            CloudSyncManager::Dependencies{db, nullptr, nullptr, nullptr, network, prefs, time, time, time});
        if (c.playedDates) {
            const QString sql = QStringLiteral("INSERT INTO daily_streak (played_dates) VALUES ('%1')").arg(QString::fromUtf8(c.playedDates));
            runTask(db->run([sql](DbSession &s) { s.execute(sql, {}, {QStringLiteral("daily_streak")}); }));
        }
        {
            // The container uses the real streak service and sync manager on the fake clock, in
            // place of the fixture's recorder.
            ProviderContainer container(onFakeTime(time, {
                overrideWithValue(databaseProvider, db),
                overrideWithValue(streakServiceProvider, std::make_shared<StreakService>(db, time)),
                overrideWithValue(cloudSyncManagerProvider, sync),
            }));
            Subscription keep = container.listen<std::shared_ptr<ZunoProgressController>>(zunoProgressControllerProvider,
                                                                                           [](const auto &) {});
            auto controller = container.read(zunoProgressControllerProvider);
            // An empty job waits for the jobs queued before it, including the controller's load.
            runTask(db->run([](DbSession &) {}));
            FakeTime::flush();
            runTask(controller->saveLevelStars(3, 2));
            FakeTime::flush();
            // The level's stars are saved whichever case runs, including the damaged played-dates
            // one.
            EXPECT_EQ(controller->state().levelStars.value(3), 2);
            EXPECT_GE(network->checks, 1);
        }
        // Computed after the container's scope has closed, with the same fake clock as the streak
        // service, so it matches the date a recorded win would store.
        const QString today = StreakService(db, time).todayString();
        const QString stored = runTask(db->run([](DbSession &s) {
            const auto rows = s.select(QStringLiteral("SELECT played_dates AS v FROM daily_streak"));
            // With no streak row this yields an empty string, which cannot contain today's date.
            return rows.empty() ? QString() : SqlCodec<QString>::read(rows.front().value(QStringLiteral("v")), QStringLiteral("v"));
        }));
        EXPECT_EQ(stored.contains(today), c.dayRecorded) << stored.toStdString();
        // Closes the database before the temporary directory is removed at the end of the
        // iteration.
        runTask(db->close());
    }
}
