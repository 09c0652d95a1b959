#include "app/features/games/zuno/presentation/providers/zuno_providers.h"

#include "app/core/app/guarded_zone.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/utils/app_logger.h"

namespace {

// Until the streak and sync services are part of the container, progress is kept locally only.
class LocalOnlyProgressReporter final : public ZunoProgressReporter {
public:
    QCoro::Task<void> recordPlaySession() override
    {
        AppLogger::d(QStringLiteral("ZunoProgress: no streak service; the day's play is not recorded"));
        co_return;
    }
    void triggerSync() override { AppLogger::d(QStringLiteral("ZunoProgress: no sync manager; nothing uploaded")); }
};

} // namespace

const Provider<std::shared_ptr<ZunoProgressReporter>> zunoProgressReporterProvider(
    QStringLiteral("zunoProgressReporterProvider"),
    [](Ref &) -> std::shared_ptr<ZunoProgressReporter> { return std::make_shared<LocalOnlyProgressReporter>(); });

const Provider<std::shared_ptr<ZunoProgressController>> zunoProgressControllerProvider(
    QStringLiteral("zunoProgressControllerProvider"),
    [](Ref &ref) {
        auto source = std::make_shared<ZunoProgressLocalSource>(ref.watch(databaseProvider));
        auto controller = std::make_shared<ZunoProgressController>(source, ref.read(zunoProgressReporterProvider),
                                                                   ref.watch(wallClockProvider));
        // Starts now and resolves on a later turn: watchers see the initial state first.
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
