#pragma once

#include "app/core/utils/failure.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

// Turns whatever an action threw into the Failure of its kind and logs it once, with the operation's label:
// expected failures (offline, 401/403/404/409/429, wrong password...) as a warning, the rest as an error with
// an "exception_caught" event. Cancelled sign-ins are not logged at all.
Failure failureFromException(const std::exception_ptr &error, const QString &label);

// The text an HTTP failure is logged with: "HttpClientException [kind] <status or -> <code> on <path>".
// The path is given without its query; no header or body is ever part of it.
class HttpClientException;
QString httpFailureSummary(const HttpClientException &error);

// The log type word of HTTP failures (also the "type" of their "exception_caught" event).
inline const QString kHttpLogTypeWord = QStringLiteral("Http");

namespace exception_wrapper_detail {
template <typename T>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};
} // namespace exception_wrapper_detail

// Runs `action` (a callable returning QCoro::Task<T>) and yields its value, or the Failure it threw.
// It never throws, never retries, and logs the failure itself: callers do not log it again. The callable is
// kept in the coroutine frame, so a lambda's captures live until the action is done.
template <typename F,
          typename T = typename exception_wrapper_detail::TaskValue<std::invoke_result_t<std::decay_t<F> &>>::type>
QCoro::Task<Result<T>> exceptionWrapper(F action, QString label)
{
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await action();
            co_return Result<T>{};
        } else {
            co_return Result<T>(co_await action());
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::unexpected(failureFromException(error, label));
}
