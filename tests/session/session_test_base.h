/*
 * Base fixture that wires the real session classes to fakes: an HTTP back end with an identity
 * service on it, a websocket server, fake time, an in-memory key store, and preferences and a
 * database in a temporary folder. sessionOverrides returns the provider overrides a derived
 * fixture installs when it builds container, and that fixture also sets session. The helpers poll
 * with waitUntil and flush fake time on each pass, so timers fire without real waiting. Teardown
 * has to go through endSessionAndDropContainer so that background sync stops before the container
 * is destroyed.
 */
#pragma once

#include "app/core/config/app_config.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/fake_ws_server.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The session service's stores and fakes over the fake back end, for fixtures that start it in a container.
class SessionTestBase : public ::testing::Test {
protected:
    // Everything the session service reads, pointed at this fixture's fakes and stores.
    std::vector<ProviderOverride> sessionOverrides()
    {
        // Starts from the default config, then points the REST and websocket URLs at this
        // fixture's fake servers.
        AppConfig config = AppConfig::defaults();
        config.apiBaseUrl = backend.baseUrl();
        config.wsBaseUrl = ws.url();
        // The same network fake backs both network providers, so one change to it reaches the
        // session and sync alike. The same FakeTime object serves as timer factory, wall clock and
        // app clock.
        return {
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(appBuildInfoProvider, std::optional<AppBuildInfo>()),
            overrideWithValue(identityClientProvider, identity),
            overrideWithValue(tokenManagerProvider, tokens),
            overrideWithValue(sharedPreferencesProvider, prefs),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            overrideWithValue(syncNetworkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            overrideWithValue(appLifecycleProvider, std::shared_ptr<AppLifecycle>(lifecycle)),
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time)),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
            overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time)),
            overrideWithValue(desktopGoogleSignInProvider, std::shared_ptr<DesktopGoogleSignIn>()),
            overrideWithValue(classroomWorkstationReaderProvider, std::make_shared<const ClassroomWorkstationReader>(classroomFile())),
        };
    }
    // Ends the session and lets its background work finish before the container goes away.
    void endSessionAndDropContainer()
    {
        // The order matters: end the session, wait while flushing time until the sync manager's
        // cycle stops, drop the container, then deliver events posted during the teardown.
        runTask(session->endSession());
        // The sync manager is read before the wait so the loop can check it on each pass.
        const auto sync = container->read(cloudSyncManagerProvider);
        waitUntil([&]() {
            FakeTime::flush();
            return !sync->isCycleRunning();
        });
        container.reset();
        deliverPostedEvents();
    }
    // Returns waitUntil's result: true once the session reports the given status and is no longer
    // ending.
    bool settlesAt(SessionStatus status)
    {
        return waitUntil([&]() {
            FakeTime::flush();
            return session->state().status == status && !session->isEnding();
        });
    }
    qint64 epoch() { return container->read(sessionEpochProvider)->value(); }
    // This computer's classroom setting: none (an ordinary computer) until a test writes it.
    QString classroomFile() const { return dir.filePath(QStringLiteral("classroom.json")); }

    // Member order is load-bearing: service needs backend, identity needs service, keys and time,
    // tokens needs keys, identity and prefs, and prefs and db need dir.
    FakeHttpServer backend;
    FakeIdentityService service{backend};
    FakeWsServer ws;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<IdentityClient> identity = std::make_shared<IdentityClient>(
        IdentityClient::Config{service.identityBaseUrl(), service.tokenBaseUrl(), service.apiKey(), keys, time, time});
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    // The token manager reaches the preferences through a lambda that returns the fixture's
    // current raw pointer.
    std::shared_ptr<TokenManager> tokens =
        std::make_shared<TokenManager>(keys, identity, time, [this]() { return prefs.get(); });
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    // Both stay empty until a derived fixture creates them from sessionOverrides.
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<SessionLifecycleService> session;
};
