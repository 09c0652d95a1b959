#include "app/features/games/raduza_dired/presentation/providers/number_ninja_providers.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/features/games/raduza_dired/presentation/controllers/number_ninja_controller.h"

const Provider<std::function<void()>> ninjaSyncRequestProvider(
    QStringLiteral("ninjaSyncRequestProvider"), [](Ref &ref) -> std::function<void()> {
        std::weak_ptr<CloudSyncManager> weak = ref.watch(cloudSyncManagerProvider);
        return [weak]() {
            if (auto manager = weak.lock()) {
                spawnGuarded([manager]() -> QCoro::Task<void> {
                    auto sync = manager->triggerSync();
                    co_await std::move(sync);
                });
            }
        };
    });

const Provider<std::shared_ptr<NumberNinjaController>> numberNinjaControllerProvider(
    QStringLiteral("numberNinjaControllerProvider"),
    [](Ref &ref) {
        return std::make_shared<NumberNinjaController>(NumberNinjaController::Dependencies{
            ref.watch(databaseProvider), ref.watch(streakServiceProvider), ref.watch(ninjaSyncRequestProvider),
            ref.watch(wallClockProvider)});
    },
    ProviderLifetime::autoDispose);

NumberNinjaGame::Dependencies ninjaGameDependencies(ProviderContainer &container)
{
    NumberNinjaGame::Dependencies deps;
    deps.timers = container.read(timerFactoryProvider);
    deps.clock = container.read(appClockProvider);
    deps.wallClock = container.read(wallClockProvider);
    deps.audio = container.read(audioServiceProvider);
    deps.preferences = container.read(sharedPreferencesProvider);
    deps.lifecycle = container.read(appLifecycleProvider);
    return deps;
}
