#pragma once

#include "app/platform/timer_factory.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>

// Tells a waiter that the awaited work ended or its time ran out.
class WaitSettled : public QObject {
    Q_OBJECT
signals:
    void settled();
};

// Waits for `task` for at most `limit` of `timers`' time. A limit stops the waiting, never the work: the task
// runs on after a time-out and its late outcome is dropped. Yields true when the task ended in time (its
// exception is rethrown then), false on a time-out.
QCoro::Task<bool> waitAtMost(QCoro::Task<void> task, std::chrono::milliseconds limit, std::shared_ptr<TimerFactory> timers);
