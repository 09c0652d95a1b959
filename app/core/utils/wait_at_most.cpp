/*
 * Races a task against a one-shot timer: a detached coroutine runs the task and records its end
 * and its exception in shared state, while the waiter sleeps on one settled signal that either
 * side emits and then reads that state.
 */
#include "app/core/utils/wait_at_most.h"

#include <qcoro/qcorosignal.h>

namespace {

struct WaitState {
    bool done = false;
    bool timedOut = false;
    std::exception_ptr error;
    WaitSettled signal;
};

QCoro::Task<void> runAndReport(QCoro::Task<void> task, std::shared_ptr<WaitState> state)
{
    try {
        co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    emit state->signal.settled();
}

} // namespace

QCoro::Task<bool> waitAtMost(QCoro::Task<void> task, std::chrono::milliseconds limit, std::shared_ptr<TimerFactory> timers)
{
    auto state = std::make_shared<WaitState>();
    // The shared state keeps the flags and the signal alive for the detached run, which goes on
    // after a time-out.
    runAndReport(std::move(task), state);
    // A task that ended without suspending is already done, so no timer is started.
    if (!state->done) {
        std::unique_ptr<AppTimer> timer = timers->createTimer();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &AppTimer::timeout, &state->signal, [raw = state.get()]() {
            raw->timedOut = true;
            emit raw->signal.settled();
        });
        timer->start(limit);
        WaitSettled *signal = &state->signal;
        co_await qCoro(signal, &WaitSettled::settled);
        timer->stop();
    }
    if (!state->done)
        co_return false;
    if (state->error)
        std::rethrow_exception(state->error);
    co_return true;
}
