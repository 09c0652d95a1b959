#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

// Starts a task and records its outcome, so a test can move fake time while the task is suspended.
template <typename T>
class TaskProbe {
public:
    explicit TaskProbe(QCoro::Task<T> task) : state_(std::make_shared<State>())
    {
        [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<void> {
            try {
                s->value = co_await std::move(t);
            } catch (...) {
                s->error = std::current_exception();
            }
            s->done = true;
        }(std::move(task), state_);
    }
    bool done() const { return state_->done; }
    const std::optional<T> &value() const { return state_->value; }
    std::exception_ptr error() const { return state_->error; }
    // Rethrows the task's exception, if any.
    void rethrow() const
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    std::shared_ptr<State> state_;
};
