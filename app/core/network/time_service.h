#pragma once

#include "app/core/network/sntp_client.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/wall_clock.h"

#include <QDateTime>

#include <chrono>
#include <memory>
#include <optional>

// A wall clock corrected by the network-time offset, for deadlines that must agree with the server.
class TimeService {
public:
    TimeService(std::shared_ptr<WallClock> clock, std::shared_ptr<SntpClient> sntp);

    // Local time plus the offset when one is known.
    QDateTime now() const;
    // One SNTP exchange; success sets the offset, any failure clears it. Never fails, logs nothing.
    QCoro::Task<void> syncTime();

    std::optional<std::chrono::milliseconds> offset() const { return offset_; }
    bool synced() const { return synced_; }

private:
    std::shared_ptr<WallClock> clock_;
    std::shared_ptr<SntpClient> sntp_;
    std::optional<std::chrono::milliseconds> offset_;
    bool synced_ = false;
    LivenessGuard liveness_;
};
