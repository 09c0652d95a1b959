/*
 * Passes puzzle progress to the application's services through lookup functions that are called
 * only when a report is made. A play session goes to the streak service and is awaited; a sync
 * request goes to the cloud sync manager and is spawned without waiting. When a lookup yields
 * nothing, that step is skipped.
 */
#include "app/features/games/zuno/data/zuno_services_progress_reporter.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/app_logger.h"
#include "app/core/db/tables/zuno_progress.h"

#include <exception>

ZunoServicesProgressReporter::ZunoServicesProgressReporter(Services services) : services_(std::move(services)) {}

QCoro::Task<void> ZunoServicesProgressReporter::recordPlaySession()
{
    const std::shared_ptr<StreakService> streak = services_.streak();
    // No streak service means the session is not recorded and the task simply ends.
    if (!streak)
        co_return;
    auto record = streak->recordPlaySession();
    co_await std::move(record);
}

void ZunoServicesProgressReporter::triggerSync()
{
    std::shared_ptr<CloudSyncManager> sync;
    // A lookup that throws is logged and ends the call, so no exception leaves triggerSync.
    try {
        sync = services_.sync();
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("ZunoProgress: no sync manager to ask for an upload"), QString::fromUtf8(e.what()));
        return;
    }
    if (sync)
        spawnGuarded([sync]() { return sync->triggerSync(); });
}
