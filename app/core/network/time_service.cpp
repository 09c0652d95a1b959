#include "app/core/network/time_service.h"

TimeService::TimeService(std::shared_ptr<WallClock> clock, std::shared_ptr<SntpClient> sntp)
    : clock_(std::move(clock)), sntp_(std::move(sntp))
{
}

QDateTime TimeService::now() const
{
    const QDateTime local = clock_->now();
    return offset_ ? local.addMSecs(offset_->count()) : local;
}

QCoro::Task<void> TimeService::syncTime()
{
    const LivenessToken alive = liveness_.token();
    std::optional<qint64> measured;
    try {
        if (sntp_) {
            // The client and the clock are held by this frame: the service may go while the reply is awaited.
            const std::shared_ptr<SntpClient> sntp = sntp_;
            QCoro::Task<qint64> query = sntp->queryOffsetMs(clock_);
            measured = co_await std::move(query);
        }
    } catch (...) {
        measured.reset();
    }
    if (!alive)
        co_return;
    if (measured) {
        offset_ = std::chrono::milliseconds(*measured);
        synced_ = true;
    } else {
        offset_.reset();
        synced_ = false;
    }
}
