/*
 * Tests the solo Number Ninja flow: the pure strategy that turns a game-over action into its final
 * state, and a controller that publishes that state at once and then records the run. Recording
 * adds the score to the stored XP, keeps the higher of stored streak and combo, marks the fake
 * clock's day as played, and asks the play recorder for one sync, in that order. Further tests
 * cover concurrent runs, a failing write, a controller dropped while it records, and loading
 * stored tuning. The fixture gives each `SetUp` its own database file and container.
 */
#include "app/core/db/app_database.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/raduza_dired/data/stored_ninja_config.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_solo_strategy.h"
#include "app/features/games/raduza_dired/presentation/controllers/number_ninja_controller.h"
#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_time.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "app/core/db/tables/ninja_config_table_companion.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/db/tables/ninja_progress_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

class NumberNinjaControllerTest : public ::testing::Test {
protected:
    // `SetUp` may run again inside a table test: the counter gives a new file name, so each case
    // starts on an empty database.
    void SetUp() override
    {
        // A fresh file each time, so a table of cases can start over.
        database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db%1.sqlite").arg(++databases)));
        recorder = std::make_shared<CountingPlayRecorder>();
        // The streak service shares the test database and fake time, so the played day comes from
        // the fake clock.
        recorder->streak = std::make_shared<StreakService>(database, time);
        container = std::make_unique<ProviderContainer>(onFakeTime(time, {
            overrideWithValue(databaseProvider, database),
            overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder)),
        }));
        // The listener keeps the provider's controller alive, so `read` returns the same instance
        // until `keepAlive` is cancelled.
        keepAlive = container->listen<std::shared_ptr<NumberNinjaController>>(
            numberNinjaControllerProvider, [](const std::shared_ptr<NumberNinjaController> &) {});
        controller = container->read(numberNinjaControllerProvider);
    }
    // Writes the stored XP and highest streak into the progress row, creating the row when the
    // table is empty.
    void setRow(qint64 xp, qint64 streak)
    {
        NinjaDao dao(*database);
        NinjaProgressCompanion c;
        c.totalXp = xp;
        c.highestStreak = streak;
        runTask(dao.updateNinjaProgress(c));
    }
    NinjaProgressData row()
    {
        NinjaDao dao(*database);
        return runTask(dao.getNinjaProgress());
    }
    QString playedDates()
    {
        StreakDao dao(*database);
        return runTask(dao.getDailyStreak()).playedDates;
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    Subscription keepAlive;
    std::shared_ptr<NumberNinjaController> controller;
    std::shared_ptr<CountingPlayRecorder> recorder;
    int databases = 0;
};

} // namespace

TEST(NinjaSoloStrategyTest, GameOverBecomesTheStateAndTicksChangeNothing)
{
    const NinjaSoloStrategy strategy;
    const NinjaSoloData start{};
    // `onAction` returns new data {score, combo, ended} and leaves its input unchanged. A tick on
    // ended data returns it as it was.
    EXPECT_EQ(strategy.onAction(start, NinjaSoloGameOverAction{120, 4}), (NinjaSoloData{120, 4, true}));
    EXPECT_EQ(start, kInitialNinjaSoloData);
    EXPECT_EQ(strategy.onTick(NinjaSoloData{5, 1, true}, 16), (NinjaSoloData{5, 1, true}));
}

TEST_F(NumberNinjaControllerTest, RecordsEachRunIntoTheProgressRowThenTheDayThenOneSync)
{
    struct Case {
        const char *name;
        std::optional<qint64> storedXp; // none: empty table
        qint64 storedStreak;
        std::optional<int> score;
        std::optional<int> combo;
        qint64 xp;
        qint64 streak;
    };
    // XP adds the score, for example 1000 + 120 = 1120. The streak is the larger value: 7 beats 4,
    // 4 beats 3, and equal values stay 4. Missing score and combo count as 0, so 50 stays 50. An
    // empty table starts from 0, so the result is 30 and 2.
    const Case cases[] = {
        {"streak kept", 1000, 7, 120, 4, 1120, 7},
        {"streak raised", 1000, 3, 120, 4, 1120, 4},
        {"equal combo", 1000, 4, 120, 4, 1120, 4},
        {"absent keys count 0", 50, 2, std::nullopt, std::nullopt, 50, 2},
        {"empty table", std::nullopt, 0, 30, 2, 30, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new database, container, controller and recorder for each case.
        SetUp();
        if (c.storedXp)
            setRow(*c.storedXp, c.storedStreak);
        // Time moves past the start, so the check below proves `lastModifiedLocal` is written at
        // recording time.
        time->advance(1min);
        runTask(controller->onGameOver(c.score, c.combo));
        EXPECT_EQ(controller->state(), (NinjaSoloData{c.score.value_or(0), c.combo.value_or(0), true}));
        const NinjaProgressData stored = row();
        EXPECT_EQ(stored.totalXp, c.xp);
        EXPECT_EQ(stored.highestStreak, c.streak);
        EXPECT_EQ(stored.lastModifiedLocal.toSecsSinceEpoch(), time->now().toSecsSinceEpoch());
        EXPECT_TRUE(playedDates().contains(QStringLiteral("2026-03-02")));
        EXPECT_EQ(recorder->syncs, 1);
        recorder->syncs = 0;
    }
}

// Both recordings start before either is awaited, yet neither write is lost: 100 + 10 + 20 = 130,
// with a streak of max(0, 1, 5) = 5 and the state from the last call.
TEST_F(NumberNinjaControllerTest, TwoRunsRecordedTogetherBothCount)
{
    setRow(100, 0);
    auto first = controller->onGameOver(10, 1);
    auto second = controller->onGameOver(20, 5);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(row().totalXp, 130);
    EXPECT_EQ(row().highestStreak, 5);
    EXPECT_EQ(controller->state().finalScore, 20);
    EXPECT_EQ(recorder->syncs, 2);
}

TEST_F(NumberNinjaControllerTest, AFailingWriteIsLoggedAndStopsBeforeTheStreakAndTheSync)
{
    LogCapture::clear();
    // Without the progress table the first write fails.
    runTask(database->run([](DbSession &s) { s.execute(QStringLiteral("DROP TABLE ninja_progress")); }));
    bool finished = false;
    spawnGuarded([this, &finished]() -> QCoro::Task<void> {
        auto record = controller->onGameOver(40, 2);
        finished = true; // the state is published before any storage work
        co_await std::move(record);
    });
    // `finished` is set before the task is awaited, which shows the state is published
    // synchronously by `onGameOver`.
    EXPECT_TRUE(finished);
    EXPECT_EQ(controller->state(), (NinjaSoloData{40, 2, true}));
    // The error is logged asynchronously, so the test waits for it. No day is recorded and no sync
    // happens after the failed write.
    ASSERT_TRUE(waitUntil([] { return !LogCapture::entries(LogLevel::error).isEmpty(); }));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("ninja_progress")));
    EXPECT_FALSE(playedDates().contains(QStringLiteral("2026")));
    EXPECT_EQ(recorder->syncs, 0);
}

TEST_F(NumberNinjaControllerTest, ARecordingOutlivesItsController)
{
    setRow(5, 0);
    auto record = controller->onGameOver(15, 1);
    // Cancelling the listener and dropping the test's pointer releases the last owner; the
    // `QPointer` confirms the controller is destroyed.
    keepAlive.cancel();
    QPointer<NumberNinjaController> watched(controller.get());
    controller.reset();
    EXPECT_TRUE(watched.isNull()); // the container let go of it
    // The task started earlier still finishes: 5 + 15 = 20 and one sync.
    runTask(std::move(record));
    EXPECT_EQ(row().totalXp, 20);
    EXPECT_EQ(recorder->syncs, 1);
}

TEST_F(NumberNinjaControllerTest, StoredTuningReachesTheGameAndAFailedReadPlaysOnDefaults)
{
    // An empty config table reads as `nullopt`.
    EXPECT_EQ(runTask(loadStoredNinjaConfig(database)), std::nullopt);

    NinjaConfigTableCompanion stored;
    stored.id = 1;
    stored.spawnRateEasy = 8;
    stored.spawnRateMedium = 5;
    stored.spawnRateHard = 3.5;
    stored.spawnRateScaleDivider = 900;
    stored.minSpawnRate = 1.5;
    stored.fallTimeEasy = 10;
    stored.fallTimeMedium = 7;
    stored.fallTimeHard = 4.5;
    stored.fallTimeScaleDivider = 450;
    stored.minFallTime = 2.5;
    NinjaConfigDao dao(*database);
    runTask(dao.upsertConfig(stored));
    const auto config = runTask(loadStoredNinjaConfig(database));
    ASSERT_TRUE(config);
    // Stored columns map in order: spawn rates easy, medium, hard, scale divider and minimum, then
    // fall times in the same order.
    EXPECT_EQ(*config, (NinjaGameConfig{8, 5, 3.5, 900, 1.5, 10, 7, 4.5, 450, 2.5}));

    LogCapture::clear();
    runTask(database->run([](DbSession &s) { s.execute(QStringLiteral("DROP TABLE ninja_config_table")); }));
    // A failed read also gives `nullopt`; only the logged message tells it apart from an empty
    // table.
    EXPECT_EQ(runTask(loadStoredNinjaConfig(database)), std::nullopt);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Failed to fetch local ninja config: ")));
}
