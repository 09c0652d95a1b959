#pragma once

#include <QtGlobal>

#include <atomic>

// Counts session starts and ends. Work of one session notes the value before it starts and drops its
// result when the value has moved. Bumped on the UI thread; also read on the database thread, hence atomic.
class SessionEpoch {
public:
    qint64 value() const { return value_.load(std::memory_order_acquire); }
    // Adds one and returns the new value.
    qint64 bump() { return value_.fetch_add(1, std::memory_order_acq_rel) + 1; }

private:
    std::atomic<qint64> value_{0};
};
