/*
 * Drives the fake clock's timers. Each FakeAppTimer registers itself in its FakeTime's timers_
 * list and keeps its due time and start order there. advance() repeatedly picks the earliest
 * active timer due by the target, moves elapsed_ to it, fires it and processes posted events. A
 * timer unregisters itself on destruction, and a FakeTime being destroyed clears each timer's back
 * pointer so timers that outlive it leave it alone.
 */
#include "tests/support/fake_time.h"

#include <QCoreApplication>

#include <algorithm>

class FakeAppTimer final : public AppTimer {
public:
    explicit FakeAppTimer(FakeTime *time) : time_(time) { time_->timers_.append(this); }
    ~FakeAppTimer() override
    {
        if (time_)
            time_->timers_.removeAll(this);
    }
    // A negative interval counts as zero. order_ breaks ties between timers due at the same
    // moment, so the one started earlier fires first.
    void start(std::chrono::milliseconds interval) override
    {
        interval_ = std::max(interval, std::chrono::milliseconds(0));
        due_ = time_->elapsed_ + interval_;
        order_ = ++time_->sequence_;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    void setSingleShot(bool singleShot) override { singleShot_ = singleShot; }

    FakeTime *time_;
    std::chrono::milliseconds interval_{0};
    std::chrono::milliseconds due_{0};
    quint64 order_ = 0;
    bool active_ = false;
    bool singleShot_ = false;
};

FakeTime::FakeTime(QDateTime start) : start_(std::move(start)) {}

FakeTime::~FakeTime()
{
    for (auto *timer : timers_)
        timer->time_ = nullptr;
}

std::unique_ptr<AppTimer> FakeTime::createTimer() { return std::make_unique<FakeAppTimer>(this); }

// Shifts the start so that now() equals `now` at the current elapsed time; with 5000 ms elapsed,
// start_ becomes now minus 5 s.
void FakeTime::setWallClock(QDateTime now) { start_ = now.addMSecs(-elapsed_.count()); }

// Runs five rounds so that events posted while earlier ones are handled also get delivered.
void FakeTime::flush()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

int FakeTime::activeTimers() const
{
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](auto *t) { return t->active_; }));
}

bool FakeTime::hasActiveTimer(std::chrono::milliseconds interval) const
{
    return std::any_of(timers_.begin(), timers_.end(), [interval](auto *t) { return t->active_ && t->interval_ == interval; });
}

// Example: a repeating 100 ms timer started at 0, followed by advance(250), fires at 100 and 200,
// leaves elapsed at 250 and leaves the timer due at 300.
void FakeTime::advance(std::chrono::milliseconds by)
{
    const auto target = elapsed_ + by;
    flush();
    for (;;) {
        FakeAppTimer *next = nullptr;
        for (auto *timer : timers_) {
            if (!timer->active_ || timer->due_ > target)
                continue;
            if (!next || timer->due_ < next->due_ || (timer->due_ == next->due_ && timer->order_ < next->order_))
                next = timer;
        }
        if (!next)
            break;
        elapsed_ = std::max(elapsed_, next->due_);
        // State is updated before the timeout is emitted, so a handler that stops or restarts the
        // timer overrides this rescheduling.
        if (next->singleShot_) {
            next->active_ = false;
        } else {
            // A zero interval would fire forever within one advance; treat it as the smallest step.
            next->due_ += std::max(next->interval_, std::chrono::milliseconds(1));
            next->order_ = ++sequence_;
        }
        QPointer<AppTimer> guard(next);
        emit next->timeout();
        flush();
    }
    elapsed_ = target;
    flush();
}
