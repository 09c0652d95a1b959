#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

// Runs the event loop until `task` finishes (real sockets may need it), failing after `limit`.
// Exceptions of the task are rethrown here.
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto wrapper = [](QCoro::Task<T> t, bool &d, std::exception_ptr &err, auto &res) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                res = true;
            } else {
                res = co_await std::move(t);
            }
        } catch (...) {
            err = std::current_exception();
        }
        d = true;
    }(std::move(task), done, error, result);
    QDeadlineTimer deadline(limit);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!done)
        throw std::runtime_error("runTask: the task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Processes events until `condition` holds or `limit` passes; returns whether it holds.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QDeadlineTimer deadline(limit);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

// Delivers what is already posted, and what that posts in turn, a few rounds deep: a test that closes its clients
// lets the calls they cancelled end (and log) within itself, not in the test after it.
inline void deliverPostedEvents()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

