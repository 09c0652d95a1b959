#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <optional>
#include <type_traits>
#include <utility>

// Runs a task to its end from plain code and returns its result: the calling thread sleeps in an event loop
// until the result arrives, like the UI thread would.
template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    bool done = false;
    QEventLoop loop;
    [](QCoro::Task<T> t, bool &d, auto &r, QEventLoop &l) -> QCoro::Task<void> {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(t);
            r = true;
        } else {
            r = co_await std::move(t);
        }
        d = true;
        l.quit();
    }(std::move(task), done, result, loop);
    if (!done)
        loop.exec();
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
