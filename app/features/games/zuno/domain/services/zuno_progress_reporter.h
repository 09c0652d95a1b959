#pragma once

#include <qcoro/qcorotask.h>

// What puzzle progress tells the rest of the application: the day's play for the streak, and that there is
// something new to upload.
class ZunoProgressReporter {
public:
    virtual ~ZunoProgressReporter() = default;
    // Records today as a day played; fails when the streak could not be stored.
    virtual QCoro::Task<void> recordPlaySession() = 0;
    // Asks for an upload without waiting for it.
    virtual void triggerSync() = 0;
};
