/*
 * Retries a request exactly once after a connect time-out by running it again through refetch. The
 * flag set on the shared request object stops the repeated run's own error hook from retrying a
 * second time. A successful retry resolves the call. A failed one replaces the error, and the
 * later hooks go on with it.
 */
#include "app/core/api/interceptors/connect_retry_interceptor.h"

#include "app/core/api/http_client.h"
#include "app/core/utils/app_logger.h"

QCoro::Task<HookResult> ConnectRetryInterceptor::onError(ApiRequest &request, HttpClientException &error)
{
    // For example, if the retry also times out, the inner run sees the flag and passes its error
    // on. That error is thrown, caught below and handed on.
    if (error.kind() != HttpErrorKind::connectionTimeout || request.extra.value(kRetriedKey).toBool())
        co_return HookResult::next();
    AppLogger::w(QStringLiteral("Connect timed out on ") + request.path + QStringLiteral("; retrying once"));
    request.extra.insert(kRetriedKey, true);
    std::optional<HttpClientException> second;
    try {
        ApiResponse response = co_await client_.refetch(request);
        co_return HookResult::resolve(std::move(response));
    } catch (const HttpClientException &e) {
        second = e;
    }
    co_return HookResult::next(std::move(*second));
}
