#pragma once

#include "app/core/sync/cloud_sync_manager.h"
#include "app/features/games/zuno/domain/services/zuno_progress_reporter.h"
#include "app/core/services/streak_service.h"

#include <functional>
#include <memory>

// Puzzle progress reported to the application's own services: the day's play to the streak service, the
// upload request to the cloud sync manager. The services are looked up when first needed, so showing the
// puzzles builds no sync machinery; a lookup that yields nothing (the application is closing) skips the step.
class ZunoServicesProgressReporter final : public ZunoProgressReporter {
public:
    struct Services {
        std::function<std::shared_ptr<StreakService>()> streak;
        std::function<std::shared_ptr<CloudSyncManager>()> sync;
    };

    explicit ZunoServicesProgressReporter(Services services);

    QCoro::Task<void> recordPlaySession() override;
    // The sync cycle runs on without the caller; its failures reach the guarded zone. Never throws.
    void triggerSync() override;

private:
    Services services_;
};
