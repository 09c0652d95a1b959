#pragma once

#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <chrono>

// One hand-driven time source for tests: a monotonic clock, a wall clock and a timer factory that all move
// together when the test calls advance(). Timers fire in due order; posted events are processed after each.
class FakeTime final : public AppClock, public WallClock, public TimerFactory {
public:
    explicit FakeTime(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ~FakeTime() override;

    std::chrono::milliseconds elapsed() const override { return elapsed_; }
    QDateTime now() const override { return start_.addMSecs(elapsed_.count()); }
    std::unique_ptr<AppTimer> createTimer() override;

    // Moves time forward, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds by);
    // Processes posted events (stream deliveries, queued calls) without moving time.
    static void flush();
    // Number of active timers (to check that something stopped its timers).
    int activeTimers() const;
    // Whether a timer started for `interval` is running (to wait until code that starts it on a signal has).
    bool hasActiveTimer(std::chrono::milliseconds interval) const;
    // Sets the wall clock without moving the monotonic clock or firing timers.
    void setWallClock(QDateTime now);

private:
    friend class FakeAppTimer;
    struct Scheduled;
    QDateTime start_;
    std::chrono::milliseconds elapsed_{0};
    QList<class FakeAppTimer *> timers_;
    quint64 sequence_ = 0;
};
