/*
 * Builds the cloud sync pipeline from shared app services. The sync repository combines the API
 * client and the wall clock. The session gate is tied to the session epoch and token manager, and
 * network info probes the reachability endpoints from app settings. The cloud sync manager gathers
 * all of these, plus the database, quiz repository, preferences, timers, clocks and the
 * uploaded-progress record, into one Dependencies value.
 */
#include "app/core/providers/progress_uploaded_provider.h"
#include "app/core/providers/sync_providers.h"

#include "app/core/network/network_info_impl.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"

const Provider<std::shared_ptr<SyncRepository>> syncRepositoryProvider(
    QStringLiteral("syncRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<SyncRepository>(ref.read(apiClientProvider), ref.read(wallClockProvider));
    });

const Provider<std::shared_ptr<SyncSessionGate>> syncSessionGateProvider(
    QStringLiteral("syncSessionGateProvider"), [](Ref &ref) {
        // Both inputs are watched rather than read, so the gate follows the current session epoch
        // and token manager.
        return std::make_shared<SyncSessionGate>(ref.watch(sessionEpochProvider), ref.watch(tokenManagerProvider));
    });

const Provider<std::shared_ptr<INetworkInfo>> syncNetworkInfoProvider(
    QStringLiteral("syncNetworkInfoProvider"), [](Ref &ref) -> std::shared_ptr<INetworkInfo> {
        QList<QUrl> endpoints;
        // Each configured endpoint string becomes a QUrl in order; an empty settings list gives an
        // empty endpoint list.
        for (const QString &endpoint : ref.read(appSettingsProvider).defaultReachabilityEndpoints)
            endpoints << QUrl(endpoint);
        return std::make_shared<NetworkInfoImpl>(endpoints, ref.read(timerFactoryProvider));
    });

const Provider<std::shared_ptr<CloudSyncManager>> cloudSyncManagerProvider(
    QStringLiteral("cloudSyncManagerProvider"), [](Ref &ref) {
        // The database, the two repositories and the gate are watched; every other dependency is
        // read once while the manager is built.
        CloudSyncManager::Dependencies deps;
        deps.database = ref.watch(databaseProvider);
        deps.syncRepository = ref.watch(syncRepositoryProvider);
        deps.quizRepository = ref.watch(quizRepositoryProvider);
        deps.gate = ref.watch(syncSessionGateProvider);
        deps.networkInfo = ref.read(syncNetworkInfoProvider);
        deps.preferences = ref.read(sharedPreferencesProvider);
        deps.timers = ref.read(timerFactoryProvider);
        deps.monotonicClock = ref.read(appClockProvider);
        deps.wallClock = ref.read(wallClockProvider);
        deps.uploaded = ref.read(progressUploadedProvider);
        return std::make_shared<CloudSyncManager>(std::move(deps));
    });
