/*
 * Runs the WebSocket and the background/foreground listener for a ready session, reading each
 * collaborator through the Dependencies functions only when it is used. attach() must come before
 * start(), which spawns a guarded connect and then builds the listener; detach() drops the
 * listener and blocks later starts. Going to the background stamps backgroundedAt_ and disconnects
 * the socket; coming back triggers a full sync when at least five whole minutes passed, clears the
 * stamp and reconnects. stop() disconnects, stops sync listening and drops the listener.
 */
#include "app/shell/session/session_live_features.h"

#include "app/core/session/session_lifecycle_listener.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/shell/session/logged_step.h"

#include <QPointer>

SessionLiveFeatures::SessionLiveFeatures(Dependencies dependencies, QObject *parent) : QObject(parent), d_(std::move(dependencies)) {}

SessionLiveFeatures::~SessionLiveFeatures() = default;

void SessionLiveFeatures::detach()
{
    // Dropping the listener ends its callbacks; the callbacks also check attached_ in case one is
    // already queued.
    lifecycleListener_.reset();
    attached_ = false;
}

QCoro::Task<void> SessionLiveFeatures::connectSocket()
{
    // The function is copied into the lambda, so the connecting coroutine does not reach the
    // socket through this object.
    std::function<std::shared_ptr<VantrelWsService>()> socket = d_.socket;
    auto connect = [socket]() -> QCoro::Task<void> {
        const std::shared_ptr<VantrelWsService> ws = socket(); // kept while it connects
        co_await ws->connect();
    };
    QCoro::Task<void> connecting = runLoggingFailure(std::move(connect), QStringLiteral("SessionLiveFeatures: WebSocket connection failed: "));
    co_await std::move(connecting);
}

void SessionLiveFeatures::start()
{
    if (!attached_)
        return;
    const QPointer<SessionLiveFeatures> self(this);
    spawnGuarded([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->connectSocket();
    });
    followLifecycle();
}

void SessionLiveFeatures::followLifecycle()
{
    lifecycleListener_.reset();
    if (!attached_)
        return;
    const QPointer<SessionLiveFeatures> self(this);
    const std::shared_ptr<WallClock> clock = d_.wallClock();
    lifecycleListener_ = std::make_unique<SessionLifecycleListener>(
        d_.appLifecycle(),
        [self, clock]() {
            if (!self || !self->attached_)
                return;
            self->backgroundedAt_ = clock->now();
            AppLogger::i(QStringLiteral("App went to background. Disconnecting WebSocket instantly to trigger grace period..."));
            self->d_.socket()->disconnect();
        },
        [self, clock]() {
            if (!self || !self->attached_ || !self->backgroundedAt_)
                return;
            // Whole minutes, truncated: 4 min 59 s gives 4 and no full sync, while 5 min 0 s gives
            // 5, which passes minutes > 4.
            const qint64 minutes = self->backgroundedAt_->secsTo(clock->now()) / 60;
            if (minutes > 4) {
                AppLogger::i(QStringLiteral("App returned from background after 5+ minutes. Triggering full background sync..."));
                const std::shared_ptr<CloudSyncManager> sync = self->d_.sync();
                spawnGuarded([sync]() -> QCoro::Task<void> { co_await sync->triggerSync(); });
            }
            self->backgroundedAt_.reset();
            spawnGuarded([self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->connectSocket();
            });
        });
}

void SessionLiveFeatures::stop()
{
    d_.socket()->disconnect();
    d_.sync()->stopListening();
    lifecycleListener_.reset();
}
