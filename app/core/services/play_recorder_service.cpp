/*
 * Sends a finished play to the streak service. On request it also starts a background sync through
 * a manager that the findSync callback looks up each time.
 */
#include "app/core/services/play_recorder_service.h"

#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"

#include <exception>
#include <stdexcept>

PlayRecorderService::PlayRecorderService(std::shared_ptr<StreakService> streak,
                                         std::function<std::shared_ptr<CloudSyncManager>()> findSync)
    : streak_(std::move(streak)), findSync_(std::move(findSync))
{
}

QCoro::Task<void> PlayRecorderService::recordPlay()
{
    // Held by the frame: the record completes even when the recorder goes meanwhile.
    const auto streak = streak_;
    // A missing streak service fails the task instead of silently skipping the day.
    if (!streak)
        throw std::runtime_error("no streak service to record the day's play");
    auto record = streak->recordPlaySession();
    co_await std::move(record);
}

void PlayRecorderService::requestSync()
{
    std::shared_ptr<CloudSyncManager> sync;
    // A lookup that throws is logged and swallowed, which keeps requestSync from throwing.
    try {
        if (findSync_)
            sync = findSync_();
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("PlayRecorder: no sync manager to ask for an upload"), QString::fromUtf8(e.what()));
        return;
    } catch (...) {
        AppLogger::e(QStringLiteral("PlayRecorder: no sync manager to ask for an upload"));
        return;
    }
    if (sync)
        spawnGuarded([sync]() { return sync->triggerSync(); });
}
