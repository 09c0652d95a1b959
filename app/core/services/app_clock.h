#pragma once

#include <QElapsedTimer>

#include <chrono>

// A monotonic clock for measuring idle time; unaffected by changes of the wall clock.
class AppClock {
public:
    virtual ~AppClock() = default;
    // Time since the clock was created.
    virtual std::chrono::milliseconds elapsed() const = 0;
};

class SystemClock final : public AppClock {
public:
    SystemClock() { stopwatch_.start(); }
    std::chrono::milliseconds elapsed() const override { return std::chrono::milliseconds(stopwatch_.elapsed()); }

private:
    QElapsedTimer stopwatch_;
};
