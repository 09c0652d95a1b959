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
    std::optional<qint64> measured;
    try {
        if (sntp_)
            measured = co_await sntp_->queryOffsetMs(*clock_);
    } catch (...) {
        measured.reset();
    }
    if (measured) {
        offset_ = std::chrono::milliseconds(*measured);
        synced_ = true;
    } else {
        offset_.reset();
        synced_ = false;
    }
}
