/*
 * Counts down the whole seconds until lockEnd on the wall clock, publishing one value on the first
 * listen and then one per second until zero. cap_ only ever falls, so setting the wall clock back
 * never raises the shown value. After dispose no further values are published.
 */
#include "app/features/school_auth/presentation/controllers/lockout_countdown.h"

#include <algorithm>

LockoutCountdown::LockoutCountdown(QDateTime lockEnd, std::shared_ptr<WallClock> clock, std::shared_ptr<TimerFactory> timers,
                                   QObject *parent)
    : QObject(parent), lockEnd_(std::move(lockEnd)), clock_(std::move(clock)), timers_(std::move(timers)),
      cap_(std::clamp(secondsLeft(lockEnd_, clock_->now()), qint64(0), maxSeconds))
{
}

LockoutCountdown::~LockoutCountdown() = default;

qint64 LockoutCountdown::secondsLeft(const QDateTime &end, const QDateTime &now)
{
    // Rounds up: 1500 ms gives 2, 1 ms gives 1, and -500 ms gives 0 through integer division.
    return (now.msecsTo(end) + 999) / 1000;
}

qint64 LockoutCountdown::current() const
{
    return std::clamp(secondsLeft(lockEnd_, clock_->now()), qint64(0), cap_);
}

bool LockoutCountdown::isTicking() const { return timer_ && timer_->isActive(); }

Subscription LockoutCountdown::listen(Stream<qint64>::DataHandler onData)
{
    Subscription subscription = stream_.listen(std::move(onData));
    // start acts only on its first call, so later listeners get no fresh value and no second
    // timer.
    start();
    return subscription;
}

void LockoutCountdown::start()
{
    if (!started_ && !disposed_) {
        started_ = true;
        const qint64 value = current();
        cap_ = value;
        stream_.add(value);
        // An already expired lock publishes 0 once and starts no timer.
        if (value > 0) {
            timer_ = timers_->createTimer();
            connect(timer_.get(), &AppTimer::timeout, this, &LockoutCountdown::tick);
            timer_->start(std::chrono::seconds(1));
        }
    }
}

void LockoutCountdown::tick()
{
    if (disposed_)
        return;
    const qint64 value = current();
    cap_ = value; // a countdown only goes down, even when the wall clock is set back
    stream_.add(value);
    // At zero the timer stops, so isTicking turns false.
    if (value <= 0 && timer_)
        timer_->stop();
}

void LockoutCountdown::dispose()
{
    // After this, ticks return early and start does nothing.
    disposed_ = true;
    if (timer_)
        timer_->stop();
    timer_.reset();
}
