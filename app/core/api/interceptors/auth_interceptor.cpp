/*
 * Before each request, adds the token manager's bearer when the request has no Authorization
 * header and lies under the base URL. It also records the token's kind in extra, where
 * ErrorInterceptor reads it on a 401. A failure to read the token rejects the call with kind
 * connectionError. Content-Type is set to JSON on every request that is not rejected.
 */
#include "app/core/api/interceptors/auth_interceptor.h"

#include "app/core/api/http_client.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

QCoro::Task<HookResult> AuthInterceptor::onRequest(ApiRequest &request)
{
    // A header that is already set is kept. On a run repeated by ErrorInterceptor, the fresh token
    // it placed therefore stays.
    if (!request.hasHeader(QStringLiteral("Authorization"))) {
        if (!client_.isUnderBaseUrl(request.url)) {
            // Never hand a token to another host, whatever built the URL.
            AppLogger::w(QStringLiteral("AuthInterceptor: no token for a request outside the API base URL: ") + request.path);
        } else {
            std::optional<Bearer> bearer;
            std::optional<QString> failure;
            try {
                bearer = co_await tokens_->bearer();
            } catch (...) {
                // Any exception from the token manager is caught, not only HttpClientException,
                // and its text goes into the rejection message.
                failure = exceptionText(std::current_exception());
            }
            if (failure) {
                AppLogger::w(QStringLiteral("AuthInterceptor: could not read the auth token: ") + *failure);
                co_return HookResult::reject(HttpClientException(HttpErrorKind::connectionError, request.method, request.path,
                                                                 QStringLiteral("Failed to retrieve auth token: ") + *failure));
            }
            // With no bearer, the request goes out unauthenticated and no kind is recorded.
            // ErrorInterceptor then judges a 401 by its error code alone.
            if (bearer) {
                request.setHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + bearer->token);
                request.extra.insert(kTokenKindKey, tokenKindName(bearer->kind));
            }
        }
    }
    request.setHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    co_return HookResult::next();
}
