#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

// One SNTP exchange over UDP: the local clock's offset from the server's, in whole milliseconds.
// Every failure (lookup, socket, time-out, a reply that is not a valid answer to this request) throws.
class SntpClient {
public:
    SntpClient(QString host, quint16 port, std::shared_ptr<TimerFactory> timers,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Local times are read from `clock`, so the offset is measured against the clock the caller corrects.
    // Throws when the client is destroyed during the exchange.
    QCoro::Task<qint64> queryOffsetMs(std::shared_ptr<const WallClock> clock);

    // NTP timestamps: seconds since 1900 (32.32 fixed point) ⇄ milliseconds since the Unix epoch.
    static QByteArray encodeTimestamp(qint64 unixMs);
    static qint64 decodeTimestamp(const QByteArray &packet, int offset);

private:
    QString host_;
    quint16 port_;
    std::shared_ptr<TimerFactory> timers_;
    std::chrono::milliseconds timeout_;
    LivenessGuard liveness_;
};
