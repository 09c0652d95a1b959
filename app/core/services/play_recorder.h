#pragma once

#include <qcoro/qcorotask.h>

// What every game does when a play ends, besides storing its own progress: the day's play for the streak,
// and a request for an upload. Each game decides the order and what a failure stops.
class PlayRecorder {
public:
    virtual ~PlayRecorder() = default;
    // Records today as a day played; fails when it could not be stored.
    virtual QCoro::Task<void> recordPlay() = 0;
    // Asks for a sync cycle without waiting for it; does nothing when there is no sync. Never throws.
    virtual void requestSync() = 0;
};
