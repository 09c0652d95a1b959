#pragma once

#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/shared/routing/page_transition.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/theme/app_motion.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/idle_players_screen.h"
#include "tests/support/learner_users_row.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"
#include "app/core/db/tables/maths_progress_data.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Lets database jobs (another thread) come back, within a real-time bound.
inline bool settleUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(std::chrono::seconds(10));
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// The maths pages in a real window on the application's router, over a temporary database and preferences,
// one fake clock (the caller's when given), a signed-in learner of the given level and an offline sync manager
// that counts requests; a caller's overrides come on top.
struct MathsScreenHarness : ScreenRoot {
    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();

    explicit MathsScreenHarness(QSize size, PlayerLevel level = PlayerLevel::novice,
                                std::optional<QString> storedTopic = std::nullopt,
                                std::vector<ProviderOverride> extraOverrides = {}, std::shared_ptr<FakeTime> sharedTime = nullptr,
                                QString userId = QStringLiteral("u1"))
    {
        if (sharedTime)
            time = std::move(sharedTime);
        database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
        if (storedTopic)
            preferences->setString(QStringLiteral("maths_solo_topic"), *storedTopic);
        network->online = false;
        auto sync = std::make_shared<CloudSyncManager>(CloudSyncManager::Dependencies{
            .database = database, .networkInfo = network, .timers = time, .monotonicClock = time, .wallClock = time});
        std::vector<ProviderOverride> overrides{
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
            overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
            overrideWithValue(databaseProvider, database),
            overrideWithValue(sharedPreferencesProvider, preferences),
            overrideWithValue(playerLevelProvider, AsyncValue<PlayerLevel>::data(level)),
            overrideWithValue(cloudSyncManagerProvider, sync),
            // The race tile opens the players screen; its reachability check stays on this machine.
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            learnerUsersRow(QStringLiteral("Maths Learner"), userId),
        };
        for (auto &o : idlePlayersScreenOverrides())
            overrides.push_back(std::move(o));
        for (ProviderOverride &extra : extraOverrides)
            overrides.push_back(std::move(extra));
        openRoot(std::move(overrides), {.size = size, .userId = userId, .instantAnimations = true});
    }
    ~MathsScreenHarness()
    {
        closeRoot();
        runTask(database->close());
    }

    // Ends a page fade at once.
    void finishTransition()
    {
        if (PageTransition *t = router->currentTransition())
            t->animation()->setCurrentTime(t->animation()->duration());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Time moves on the fake clock; posted work and database replies are let through.
    void advance(std::chrono::milliseconds by)
    {
        time->advance(by);
        FakeTime::flush();
    }
    void save(const QString &route, const QString &state)
    {
        finishTransition();
        saveScreen(window, screenFile(route, state, window));
    }
    MathsProgressData row()
    {
        MathsDao dao(*database);
        return runTask(dao.getMathsProgress());
    }
};
