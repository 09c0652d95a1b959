#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/services/play_recorder_service.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"
#include "app/features/games/raduza_dired/presentation/controllers/number_ninja_controller.h"
#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/run_task.h"
#include "app/core/db/tables/daily_streak_companion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

enum class Game { zuno, raduza, maths };
enum class Fault { none, progressWrite, streak, noSync };

// What a finished play left behind.
struct PlayOutcome {
    bool progressStored;
    bool dayStored;
    int syncs;
    bool failed;       // the game's task failed toward its caller
    bool errorLogged;  // an error was logged while the play ended
    bool operator==(const PlayOutcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const PlayOutcome &o)
{
    return out << "{progress " << o.progressStored << ", day " << o.dayStored << ", syncs " << o.syncs << ", failed "
               << o.failed << ", logged " << o.errorLogged << "}";
}

// One game's end of a play over the real play recorder, streak service and an offline sync manager that
// counts every request at its reachability check.
class PlayEnd {
public:
    explicit PlayEnd(bool withSync)
    {
        db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        network->online = false;
        std::shared_ptr<CloudSyncManager> sync;
        if (withSync)
            sync = syncManagerOn(db, network, time);
        container = std::make_unique<ProviderContainer>(onFakeTime(time, {
            overrideWithValue(databaseProvider, db),
            overrideWithValue(playerLevelProvider, AsyncValue<PlayerLevel>::data(PlayerLevel::novice)),
            overrideWithValue(cloudSyncManagerProvider, sync),
        }));
    }
    ~PlayEnd()
    {
        keep.cancel();
        container.reset();
        runTask(db->close());
    }

    void settle()
    {
        runTask(db->run([](DbSession &) {}));
        FakeTime::flush();
        QCoreApplication::processEvents();
    }
    void exec(const QString &sql)
    {
        runTask(db->run([sql](DbSession &s) { s.execute(sql); }));
    }
    bool dayStored()
    {
        StreakDao dao(*db);
        return runTask(dao.getDailyStreak()).playedDates.contains(QStringLiteral("2026-03-02"));
    }
    // A query on a dropped table counts as nothing stored.
    template <typename F>
    bool storedBy(F query)
    {
        try {
            return query();
        } catch (const std::exception &) {
            return false;
        }
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    std::unique_ptr<ProviderContainer> container;
    Subscription keep;
};

const char *progressTable(Game game)
{
    switch (game) {
    case Game::zuno:
        return "zuno_level_progress";
    case Game::raduza:
        return "ninja_progress";
    case Game::maths:
        return "maths_progress";
    }
    return "";
}

// Plays one game to its end under `fault`: a level won with 2 stars, a run scoring 120 with a final combo of 4,
// ten right answers.
PlayOutcome finishPlay(Game game, Fault fault)
{
    PlayEnd end(fault != Fault::noSync);
    if (fault == Fault::streak) {
        StreakDao dao(*end.db);
        DailyStreakCompanion damaged;
        damaged.playedDates = QStringLiteral("not json");
        runTask(dao.updateDailyStreak(damaged));
    }

    std::function<QCoro::Task<void>()> play;
    std::function<bool()> progressStored;
    std::shared_ptr<SoloGameController> maths;
    switch (game) {
    case Game::zuno: {
        end.keep = end.container->listen<std::shared_ptr<ZunoProgressController>>(zunoProgressControllerProvider,
                                                                                    [](const auto &) {});
        auto controller = end.container->read(zunoProgressControllerProvider);
        play = [controller]() { return controller->saveLevelStars(3, 2); };
        progressStored = [&end]() {
            ZunoProgressLocalSource source(end.db);
            return runTask(source.load()).levelStars.value(3) == 2;
        };
        break;
    }
    case Game::raduza: {
        end.keep = end.container->listen<std::shared_ptr<NumberNinjaController>>(numberNinjaControllerProvider,
                                                                                  [](const auto &) {});
        auto controller = end.container->read(numberNinjaControllerProvider);
        play = [controller]() { return controller->onGameOver(120, 4); };
        progressStored = [&end]() {
            NinjaDao dao(*end.db);
            return runTask(dao.getNinjaProgress()).totalXp == 120;
        };
        break;
    }
    case Game::maths: {
        end.keep = end.container->listen<std::shared_ptr<SoloGameController>>(soloGameControllerProvider,
                                                                               [](const auto &) {});
        maths = end.container->read(soloGameControllerProvider);
        play = [maths, time = end.time]() -> QCoro::Task<void> {
            auto start = maths->startGame(2, QuestionTopic::arithmetic);
            const bool started = co_await std::move(start);
            if (!started)
                throw std::logic_error("the run did not start");
            time->advance(3s);
            for (int i = 0; i < 10; ++i) {
                if (i > 0)
                    time->advance(1s);
                auto submit = maths->submitAnswer(maths->state().currentProblem->correctAnswer);
                co_await std::move(submit);
            }
        };
        progressStored = [&end]() {
            MathsDao dao(*end.db);
            return runTask(dao.getMathsProgress()).gamesPlayed == 1;
        };
        break;
    }
    }
    // The controllers' first reads are done before a table goes.
    end.settle();
    if (fault == Fault::progressWrite)
        end.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(progressTable(game))));

    LogCapture::clear();
    bool failed = false;
    try {
        runTask(play());
    } catch (const std::exception &) {
        failed = true;
    }
    end.settle();
    return {end.storedBy(progressStored), end.dayStored(), end.network->checks, failed,
            !LogCapture::entries(LogLevel::error).isEmpty()};
}

// A database, fake time and an offline sync manager that counts every request at its reachability check.
struct OfflineSync {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeNetworkInfo> network = offlineNetwork();
    std::shared_ptr<CloudSyncManager> sync = syncManagerOn(db, network, time);

    static std::shared_ptr<FakeNetworkInfo> offlineNetwork()
    {
        auto network = std::make_shared<FakeNetworkInfo>();
        network->online = false;
        return network;
    }
};

} // namespace

// Each game keeps its own order and failure handling when a play ends: the puzzles record the day first and
// let a failed day cost neither the stars nor the sync; Raduza Dired stores the run, then the day, and a
// failure stops everything after it and fails the task; maths practice stores the run, then the day, and a
// failure is logged and asks for no sync. Without a sync everything is stored all the same.
TEST(PlayRecordingTest, EachGameKeepsItsOrderAndFailureHandling)
{
    struct Case {
        Game game;
        Fault fault;
        PlayOutcome expected;
    };
    const Case cases[] = {
        {Game::zuno, Fault::none, {true, true, 1, false, false}},
        {Game::zuno, Fault::progressWrite, {false, true, 0, true, false}},
        {Game::zuno, Fault::streak, {true, false, 1, false, true}},
        {Game::zuno, Fault::noSync, {true, true, 0, false, false}},
        {Game::raduza, Fault::none, {true, true, 1, false, false}},
        {Game::raduza, Fault::progressWrite, {false, false, 0, true, false}},
        {Game::raduza, Fault::streak, {true, false, 0, true, false}},
        {Game::raduza, Fault::noSync, {true, true, 0, false, false}},
        {Game::maths, Fault::none, {true, true, 1, false, false}},
        {Game::maths, Fault::progressWrite, {false, false, 0, false, true}},
        {Game::maths, Fault::streak, {true, false, 0, false, true}},
        {Game::maths, Fault::noSync, {true, true, 0, false, false}},
    };
    for (const Case &c : cases) {
        static const char *const games[] = {"zuno", "raduza", "maths"};
        static const char *const faults[] = {"none", "progress write", "streak", "no sync"};
        SCOPED_TRACE(testing::Message() << games[static_cast<int>(c.game)] << ", fault: " << faults[static_cast<int>(c.fault)]);
        EXPECT_EQ(finishPlay(c.game, c.fault), c.expected);
    }
}

// A sync lookup that throws or yields nothing asks for nothing and never throws; a real manager is asked.
TEST(PlayRecorderServiceTest, SyncRequestGoesOnlyToAManagerFound)
{
    OfflineSync world;
    const auto db = world.db;
    const auto time = world.time;
    const auto network = world.network;
    const auto sync = world.sync;
    struct Case {
        const char *name;
        std::function<std::shared_ptr<CloudSyncManager>()> find;
        int checks;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"lookup throws", []() -> std::shared_ptr<CloudSyncManager> { throw std::runtime_error("no session"); }, 0, true},
        {"lookup yields none", []() { return std::shared_ptr<CloudSyncManager>(); }, 0, false},
        {"no lookup", nullptr, 0, false},
        {"a manager", [sync]() { return sync; }, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        network->checks = 0;
        LogCapture::clear();
        PlayRecorderService recorder(std::make_shared<StreakService>(db, time), c.find);
        EXPECT_NO_THROW(recorder.requestSync());
        FakeTime::flush();
        EXPECT_EQ(network->checks, c.checks);
        EXPECT_EQ(LogCapture::contains(QStringLiteral("no sync manager")), c.logged);
        time->advance(CloudSyncManager::kDebounce); // the next request is not debounced
    }
    runTask(db->close());
}

// A recording still running when the container goes stores the day and reads nothing of the container.
TEST(PlayRecorderServiceTest, RecorderOutlivingItsContainerRecordsTheDayWithoutSync)
{
    OfflineSync world;
    const auto db = world.db;
    const auto time = world.time;
    const auto network = world.network;
    const auto sync = world.sync;
    auto container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        overrideWithValue(databaseProvider, db),
        overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
        overrideWithValue(cloudSyncManagerProvider, sync),
    });
    const auto recorder = container->read(playRecorderProvider);
    container.reset();
    runTask(recorder->recordPlay());
    recorder->requestSync();
    FakeTime::flush();
    EXPECT_EQ(network->checks, 0);
    StreakDao dao(*db);
    EXPECT_TRUE(runTask(dao.getDailyStreak()).playedDates.contains(QStringLiteral("2026-03-02")));
    runTask(db->close());
}
