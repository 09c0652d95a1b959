/*
 * Declares the puzzle feature's two providers. One builds the progress controller on the
 * database-backed source and starts loading it. The other builds the screen controller on the
 * shared clocks, the timer factory and that progress controller, and starts its idle clock. Both
 * use the autoDispose lifetime.
 */
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"

const Provider<std::shared_ptr<ZunoProgressController>> zunoProgressControllerProvider(
    QStringLiteral("zunoProgressControllerProvider"),
    [](Ref &ref) {
        auto source = std::make_shared<ZunoProgressLocalSource>(ref.watch(databaseProvider));
        auto controller = std::make_shared<ZunoProgressController>(source, ref.watch(playRecorderProvider),
                                                                   ref.watch(wallClockProvider));
        // Starts now and resolves on a later turn: watchers see the initial state first.
        spawnGuarded(controller->loadProgress());
        return controller;
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<ZunoController>> zunoControllerProvider(
    QStringLiteral("zunoControllerProvider"),
    [](Ref &ref) {
        // Watching the progress provider hands the screen controller the same progress controller
        // instance that provider built, so wins it saves land in that shared state.
        auto controller = std::make_shared<ZunoController>(ZunoController::Dependencies{
            .timers = ref.watch(timerFactoryProvider),
            .wallClock = ref.watch(wallClockProvider),
            .monotonicClock = ref.watch(appClockProvider),
            .progress = ref.watch(zunoProgressControllerProvider),
        });
        // Started here so the idle clock runs from the moment the controller exists.
        controller->startTimer();
        return controller;
    },
    ProviderLifetime::autoDispose);
