#pragma once

#include <QObject>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

// Marks the end of one piece of work (a sync cycle) that other coroutines may wait for.
class CycleCompletion : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return done_; }
    void complete()
    {
        if (done_)
            return;
        done_ = true;
        emit completed();
    }
    // Completes at once when the work has already ended. The caller keeps this object alive while waiting.
    QCoro::Task<void> wait()
    {
        if (!done_)
            co_await qCoro(this, &CycleCompletion::completed);
    }

signals:
    void completed();

private:
    bool done_ = false;
};
