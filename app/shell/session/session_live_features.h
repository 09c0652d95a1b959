#pragma once

#include "app/core/services/vantrel_ws_service.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/app_lifecycle.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class SessionLifecycleListener;

// The live features of a ready session, personal or pupil: the WebSocket and the listener that drops it while the
// application is in the background (and syncs in full after a long absence). The session's end stops them.
class SessionLiveFeatures : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // Taken when needed; they throw when the container holds none.
        std::function<std::shared_ptr<VantrelWsService>()> socket;
        std::function<std::shared_ptr<CloudSyncManager>()> sync;
        std::function<std::shared_ptr<AppLifecycle>()> appLifecycle;
        std::function<std::shared_ptr<WallClock>()> wallClock;
    };

    explicit SessionLiveFeatures(Dependencies dependencies, QObject *parent = nullptr);
    ~SessionLiveFeatures() override;

    // Until attached (and once detached) nothing starts.
    void attach() { attached_ = true; }
    void detach();
    bool attached() const { return attached_; }

    // Connects the WebSocket; a failure is logged.
    QCoro::Task<void> connectSocket();
    // The WebSocket (not awaited) and the lifecycle listener.
    void start();
    void followLifecycle();
    // Drops the WebSocket, stops the sync's listening and the lifecycle listener; throws when a collaborator is
    // missing.
    void stop();
    bool hasLifecycleListener() const { return lifecycleListener_ != nullptr; }

private:
    Dependencies d_;
    bool attached_ = false;
    std::unique_ptr<SessionLifecycleListener> lifecycleListener_;
    std::optional<QDateTime> backgroundedAt_;
};
