#pragma once

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/exception_wrapper.h"
#include "app/core/utils/failure.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace student_api_detail {
// The TLS failure for a transport error caused by a certificate or handshake problem, else none.
std::optional<Failure> tlsFailure(const HttpClientException &error);
} // namespace student_api_detail

// Runs one remote call of the pupil sign-in and turns its transport errors into a Failure: certificate and
// handshake errors become "TLS_ERROR", every other transport error goes through the shared guard with
// `label`. Other exceptions pass through.
template <typename F,
          typename T = typename exception_wrapper_detail::TaskValue<std::invoke_result_t<std::decay_t<F> &>>::type>
QCoro::Task<Result<T>> studentApiCall(F call, QString label)
{
    std::exception_ptr transportError;
    std::optional<Failure> tls;
    try {
        QCoro::Task<T> task = call();
        co_return Result<T>(co_await std::move(task));
    } catch (const HttpClientException &e) {
        tls = student_api_detail::tlsFailure(e);
        transportError = std::current_exception();
    }
    if (tls)
        co_return std::unexpected(*tls);
    co_return std::unexpected(failureFromException(transportError, label));
}
