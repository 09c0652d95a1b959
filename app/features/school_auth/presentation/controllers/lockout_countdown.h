#pragma once

#include "app/core/utils/stream.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <QDateTime>
#include <QObject>

#include <memory>

// Whole seconds left until a lock's end, once a second. Each value caps the next, so setting the wall clock
// back never raises the countdown; it stops after giving 0.
class LockoutCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxSeconds = qint64(1) << 31;

    LockoutCountdown(QDateTime lockEnd, std::shared_ptr<WallClock> clock, std::shared_ptr<TimerFactory> timers,
                     QObject *parent = nullptr);
    ~LockoutCountdown() override;

    // (milliseconds until `end` + 999) / 1000, truncated toward zero: any remainder counts as a second.
    static qint64 secondsLeft(const QDateTime &end, const QDateTime &now);

    // Listens, then start().
    [[nodiscard]] Subscription listen(Stream<qint64>::DataHandler onData);
    // Gives the present value (to the listeners present now, on the next turn) and, when it is above 0,
    // starts the ticking. Only the first call counts.
    void start();
    const Stream<qint64> &stream() const { return stream_; }
    qint64 current() const;
    bool isTicking() const;
    // Stops the ticking; no further value is given.
    void dispose();

private:
    void tick();

    QDateTime lockEnd_;
    std::shared_ptr<WallClock> clock_;
    std::shared_ptr<TimerFactory> timers_;
    qint64 cap_;
    bool started_ = false;
    bool disposed_ = false;
    std::unique_ptr<AppTimer> timer_;
    Stream<qint64> stream_;
};
