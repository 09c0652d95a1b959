#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

// A timer that logic owns instead of a QTimer, so tests can drive time by hand.
class AppTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AppTimer() override = default;

    // Starts (or restarts) the timer; it fires every `interval` unless single-shot.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

// Stops `timer` now and deletes it later, leaving `timer` empty: a clean-up may run inside the timer's own firing.
void dropTimerLater(std::unique_ptr<AppTimer> &timer);

// Makes timers and awaitable sleeps. Production uses QtTimerFactory; tests use FakeTime.
class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<AppTimer> createTimer() = 0;

    // Suspends the calling coroutine for `duration` of this factory's time.
    QCoro::Task<void> sleep(std::chrono::milliseconds duration);
    // Runs `callback` once after `delay` unless `context` is gone by then. The timer is owned by `context`.
    void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback);
};

class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<AppTimer> createTimer() override;
};
