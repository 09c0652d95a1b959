#pragma once

#include "app/core/services/play_recorder.h"
#include "app/core/services/streak_service.h"

#include <functional>
#include <memory>

class CloudSyncManager;

// The application's play recorder: the day's play goes to the streak service, the request to the cloud sync
// manager. The sync manager is looked up at each request, not before, so a game that never finishes a play
// builds no sync machinery; a lookup that fails or yields nothing (no session, the application closing)
// skips the request.
class PlayRecorderService final : public PlayRecorder {
public:
    PlayRecorderService(std::shared_ptr<StreakService> streak,
                        std::function<std::shared_ptr<CloudSyncManager>()> findSync);

    QCoro::Task<void> recordPlay() override;
    // The cycle runs on without the caller; its failures reach the guarded zone.
    void requestSync() override;

private:
    std::shared_ptr<StreakService> streak_;
    std::function<std::shared_ptr<CloudSyncManager>()> findSync_;
};
