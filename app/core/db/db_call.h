#pragma once

// Awaiting one job of the database thread from the thread that posted it: the job goes onto the
// connection's queue, and when it has ended one queued call on the awaiting thread resumes the caller
// with its result or its error. No future, watcher or extra event-loop round trip per job.

#include "app/core/db/background_connection.h"

#include <QMetaObject>
#include <QObject>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

template <typename R>
class DbCall {
public:
    // `resumeOn` lives on the awaiting thread; each pending call keeps it alive until it has resumed.
    DbCall(BackgroundConnection &connection, std::shared_ptr<QObject> resumeOn, std::function<R(DbSession &)> body)
        : connection_(connection), resumeOn_(std::move(resumeOn)), body_(std::move(body)), state_(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        state_->waiter = waiter;
        // Posted only now: the completion can then never arrive before the caller is suspended.
        connection_.post([state = state_, body = std::move(body_), resumeOn = resumeOn_](
                             DbSession *session, std::exception_ptr unusable) -> std::function<void()> {
            try {
                if (unusable)
                    std::rethrow_exception(unusable);
                if constexpr (std::is_void_v<R>)
                    body(*session);
                else
                    state->value.emplace(body(*session));
            } catch (...) {
                state->error = std::current_exception();
            }
            return [state, resumeOn]() {
                QObject *target = resumeOn.get();
                QMetaObject::invokeMethod(target, [state, resumeOn]() { state->waiter.resume(); }, Qt::QueuedConnection);
            };
        });
    }

    R await_resume()
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<R>)
            return std::move(*state_->value);
    }

private:
    struct State {
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };

    BackgroundConnection &connection_;
    std::shared_ptr<QObject> resumeOn_;
    std::function<R(DbSession &)> body_;
    std::shared_ptr<State> state_;
};
