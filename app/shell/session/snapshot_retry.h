#pragma once

#include "app/core/network/network_info.h"
#include "app/core/utils/subscription.h"
#include "app/platform/timer_factory.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Retries loading a pupil's snapshot: 30 s after the start, then 60 s, 120 s and every 300 s after each
// failed attempt, plus one attempt whenever the network reports the internet reachable. Never two attempts
// at once; stops at the first attempt that yields true, or on cancel().
class SnapshotRetry : public QObject {
    Q_OBJECT
public:
    // Yields true when no further attempt is needed. A thrown exception counts as false.
    using Attempt = std::function<QCoro::Task<bool>()>;

    SnapshotRetry(std::shared_ptr<INetworkInfo> network, Attempt attempt, std::shared_ptr<TimerFactory> timers,
                  QObject *parent = nullptr);
    ~SnapshotRetry() override;

    void start();
    void cancel();
    bool isActive() const { return connectivity_.active(); }
    bool isBusy() const { return busy_; }

private:
    void schedule();
    void dropTimer();
    QCoro::Task<void> tryOnce();

    std::shared_ptr<INetworkInfo> network_;
    Attempt attempt_;
    std::shared_ptr<TimerFactory> timers_;
    std::unique_ptr<AppTimer> timer_;
    int delays_ = 0;
    bool busy_ = false;
    quint64 generation_ = 0;
    Subscription connectivity_;
};
