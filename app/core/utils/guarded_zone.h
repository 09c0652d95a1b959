#pragma once

#include <qcoro/qcorotask.h>

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <type_traits>
#include <utility>

// The handler of every asynchronous error that no code caught: network errors (WebSocket client, OS socket)
// become a warning, everything else an error. It never ends the process and never shows anything.
void handleGuardedZoneError(const std::exception_ptr &error);

namespace guarded_detail {
QCoro::Task<void> runGuarded(QCoro::Task<void> task);
} // namespace guarded_detail

// Starts a fire-and-forget coroutine. QCoro drops the exceptions of tasks nobody awaits, so every such task
// is started through here and its failure reaches the guarded-zone handler.
inline void spawnGuarded(QCoro::Task<void> &&task)
{
    guarded_detail::runGuarded(std::move(task));
}

// Same, for a callable returning a task. The callable is moved into the coroutine frame, so a lambda's
// captures stay alive across every co_await (a temporary lambda coroutine would leave them dangling).
template <typename F>
    requires std::is_invocable_r_v<QCoro::Task<void>, std::decay_t<F> &>
void spawnGuarded(F &&callable)
{
    [](std::decay_t<F> fn) -> QCoro::Task<void> {
        try {
            co_await fn();
        } catch (...) {
            handleGuardedZoneError(std::current_exception());
        }
    }(std::forward<F>(callable));
}

// Same, started on the next event-loop turn (a screen built now has shown its first frame by then), unless
// `context` has gone.
template <typename F>
    requires std::is_invocable_r_v<QCoro::Task<void>, std::decay_t<F> &>
void spawnGuardedLater(QObject *context, F &&callable)
{
    QMetaObject::invokeMethod(
        context, [fn = std::decay_t<F>(std::forward<F>(callable))]() mutable { spawnGuarded(std::move(fn)); },
        Qt::QueuedConnection);
}
