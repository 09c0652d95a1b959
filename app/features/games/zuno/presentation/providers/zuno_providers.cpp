#include "app/features/games/zuno/presentation/providers/zuno_providers.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/features/games/zuno/data/zuno_services_progress_reporter.h"

const Provider<std::shared_ptr<ZunoProgressReporter>> zunoProgressReporterProvider(
    QStringLiteral("zunoProgressReporterProvider"),
    [](Ref &ref) -> std::shared_ptr<ZunoProgressReporter> {
        // Looked up at the first win, not when the puzzles open; never after the container has gone.
        auto open = std::make_shared<bool>(true);
        ref.onDispose([open]() { *open = false; });
        ProviderContainer *container = &ref.container();
        return std::make_shared<ZunoServicesProgressReporter>(ZunoServicesProgressReporter::Services{
            .streak = [open, container]() -> std::shared_ptr<StreakService> {
                return *open ? container->read(streakServiceProvider) : nullptr;
            },
            .sync = [open, container]() -> std::shared_ptr<CloudSyncManager> {
                return *open ? container->read(cloudSyncManagerProvider) : nullptr;
            },
        });
    });

const Provider<std::shared_ptr<ZunoProgressController>> zunoProgressControllerProvider(
    QStringLiteral("zunoProgressControllerProvider"),
    [](Ref &ref) {
        auto source = std::make_shared<ZunoProgressLocalSource>(ref.watch(databaseProvider));
        auto controller = std::make_shared<ZunoProgressController>(source, ref.read(zunoProgressReporterProvider),
                                                                   ref.watch(wallClockProvider));
        // Starts now and resolves on a later turn: watchers see the initial state first.
        spawnGuarded(controller->loadProgress());
        return controller;
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<ZunoController>> zunoControllerProvider(
    QStringLiteral("zunoControllerProvider"),
    [](Ref &ref) {
        auto controller = std::make_shared<ZunoController>(ZunoController::Dependencies{
            .timers = ref.watch(timerFactoryProvider),
            .wallClock = ref.watch(wallClockProvider),
            .monotonicClock = ref.watch(appClockProvider),
            .progress = ref.watch(zunoProgressControllerProvider),
        });
        controller->startTimer();
        return controller;
    },
    ProviderLifetime::autoDispose);
