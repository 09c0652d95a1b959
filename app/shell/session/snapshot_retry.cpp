/*
 * Drives the retry through a chain of single-shot timers and a connectivity subscription. start()
 * subscribes and arms the first timer; each timeout runs tryOnce() and then arms the next, longer
 * delay, while each reachable report runs tryOnce() at once. busy_ keeps the two paths from
 * overlapping. generation_, raised by every cancel(), lets a coroutine still running after a
 * cancel or a restart see that its run is over.
 */
#include "app/shell/session/snapshot_retry.h"

#include "app/core/utils/guarded_zone.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::chrono::seconds, 4> kDelays{std::chrono::seconds(30), std::chrono::seconds(60),
                                                      std::chrono::seconds(120), std::chrono::seconds(300)};
} // namespace

SnapshotRetry::SnapshotRetry(std::shared_ptr<INetworkInfo> network, Attempt attempt, std::shared_ptr<TimerFactory> timers,
                             QObject *parent)
    : QObject(parent), network_(std::move(network)), attempt_(std::move(attempt)), timers_(std::move(timers))
{
}

SnapshotRetry::~SnapshotRetry() { cancel(); }

void SnapshotRetry::start()
{
    // A second start() drops the earlier subscription and timer and begins again at the 30 s
    // delay.
    cancel();
    QPointer<SnapshotRetry> self(this);
    connectivity_ = network_->onConnectivityChanged().listen([self](bool reachable) {
        if (self && reachable)
            spawnGuarded([self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->tryOnce();
            });
    });
    schedule();
}

void SnapshotRetry::cancel()
{
    ++generation_;
    connectivity_.cancel();
    dropTimer();
    delays_ = 0;
}

void SnapshotRetry::dropTimer()
{
    // The timer may be the one whose timeout is being delivered now.
    if (timer_) {
        timer_->stop();
        timer_.release()->deleteLater();
    }
}

void SnapshotRetry::schedule()
{
    // delays_ keeps counting past the table while the index is clamped: with delays_ at 5 the
    // index is min(5, 3) = 3, so 300 s.
    const auto delay = kDelays[std::min<size_t>(static_cast<size_t>(delays_), kDelays.size() - 1)];
    ++delays_;
    dropTimer();
    timer_ = timers_->createTimer();
    timer_->setSingleShot(true);
    const quint64 generation = generation_;
    QPointer<SnapshotRetry> self(this);
    connect(timer_.get(), &AppTimer::timeout, this, [self, generation]() {
        spawnGuarded([self, generation]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            co_await self->tryOnce();
            // A success calls cancel(), which raises the generation and ends the subscription, so
            // no further timer is armed; a timeout whose attempt was skipped as busy still arms
            // the next one.
            if (self && self->isActive() && self->generation_ == generation)
                self->schedule();
        });
    });
    timer_->start(delay);
}

QCoro::Task<void> SnapshotRetry::tryOnce()
{
    if (busy_ || !isActive())
        co_return;
    busy_ = true;
    QPointer<SnapshotRetry> self(this);
    const quint64 generation = generation_;
    bool done = false;
    try {
        Attempt attempt = attempt_; // outlives this retrier if it is destroyed meanwhile
        QCoro::Task<bool> task = attempt();
        done = co_await std::move(task);
    } catch (...) {
        done = false; // another attempt follows
    }
    if (!self)
        co_return;
    busy_ = false;
    // A restart during the attempt raised the generation, so a success of the old attempt leaves
    // the new run going.
    if (done && generation_ == generation)
        cancel();
}
