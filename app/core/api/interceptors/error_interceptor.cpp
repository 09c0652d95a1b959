/*
 * Maps each failed call to an ApiError, logs it and, for a 401 that counts as a token rejection,
 * acts on the session. An expired personal token gets one retry with a fresh bearer. Any other
 * rejection ends the student session or signs out. Unless the retry settles the call, a
 * replacement error carrying the ApiError message and the ApiError itself is passed on, and being
 * the last hook, that error is what callers see.
 */
#include "app/core/api/interceptors/error_interceptor.h"

#include "app/core/exceptions/api_error.h"
#include "app/core/api/http_client.h"
#include "app/core/api/interceptors/auth_interceptor.h"
#include "app/core/api/interceptors/logging_interceptor.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

namespace {
// Reads back the kind string stored by AuthInterceptor. With no token sent, there is no kind.
std::optional<TokenKind> tokenKindOf(const ApiRequest &request)
{
    const QString kind = request.extra.value(AuthInterceptor::kTokenKindKey).toString();
    if (kind == QStringLiteral("firebase"))
        return TokenKind::firebase;
    if (kind == QStringLiteral("student"))
        return TokenKind::student;
    return std::nullopt;
}

// For a student token, any 401 counts except under "/auth/institution/". For other kinds, or none,
// only the three auth codes count.
bool isTokenRejection(std::optional<TokenKind> kind, const QString &path, const QString &code)
{
    if (kind == TokenKind::student)
        return !path.startsWith(QStringLiteral("/auth/institution/"));
    return code == QStringLiteral("AUTH_INVALID_TOKEN") || code == QStringLiteral("AUTH_REQUIRED")
        || code == QStringLiteral("AUTH_EXPIRED_TOKEN");
}

// Returns the token actually sent, without the 7-character "Bearer " prefix.
std::optional<QString> sentToken(const ApiRequest &request)
{
    const auto header = request.header(QStringLiteral("Authorization"));
    if (!header || !header->startsWith(QStringLiteral("Bearer ")))
        return std::nullopt;
    return header->mid(7);
}
} // namespace

QCoro::Task<HookResult> ErrorInterceptor::onError(ApiRequest &request, HttpClientException &error)
{
    const std::optional<ApiError> apiError = ApiError::fromDio(error);
    if (apiError) {
        // On auth paths only the status and path are logged, not the full error text.
        if (LoggingInterceptor::isAuthPath(request.path))
            AppLogger::w(QStringLiteral("API error: %1 on %2").arg(apiError->statusCode).arg(request.path));
        else
            AppLogger::w(QStringLiteral("API error: ") + apiError->toString());
    }

    if (apiError && apiError->statusCode == 401) {
        const std::optional<TokenKind> kind = tokenKindOf(request);
        if (isTokenRejection(kind, request.path, apiError->code)) {
            // The flag makes this retry happen once per request. If the repeated run gets the same
            // 401, its own error hook sees the flag, ends the session and passes the error on, and
            // that error then comes back here as the failure.
            if (kind == TokenKind::firebase && apiError->code == QStringLiteral("AUTH_EXPIRED_TOKEN")
                && !request.extra.value(kRetriedWithFreshTokenKey).toBool()) {
                std::optional<HttpClientException> second;
                try {
                    ApiResponse response = co_await retryWithFreshToken(request);
                    co_return HookResult::resolve(std::move(response));
                } catch (const HttpClientException &e) {
                    second = e;
                }
                co_return HookResult::next(std::move(*second));
            }
            // The session is ended before the error goes on, so callers see it already closed.
            co_await endSession(kind, request);
        }
    }

    // Keeps the kind, method, path and reply of the original error. When an ApiError exists, it
    // supplies the message and is attached.
    co_return HookResult::next(HttpClientException(error.kind(), error.method(), error.path(),
                                                   apiError ? apiError->message : error.message(), error.response(),
                                                   apiError ? apiError : error.apiError()));
}

QCoro::Task<ApiResponse> ErrorInterceptor::retryWithFreshToken(ApiRequest &request)
{
    const std::optional<Bearer> fresh = co_await tokens_->bearer(true);
    // If the manager gives no bearer, or one of another kind, the retry is refused with kind
    // cancel, and that error is passed on in place of the 401.
    if (!fresh || fresh->kind != TokenKind::firebase)
        throw HttpClientException(HttpErrorKind::cancel, request.method, request.path,
                                  QStringLiteral("No fresh personal token to retry with"));
    // The header is set before refetch, so AuthInterceptor keeps this token on the repeated run.
    request.setHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + fresh->token);
    request.extra.insert(kRetriedWithFreshTokenKey, true);
    ApiResponse response = co_await client_.refetch(request);
    co_return response;
}

QCoro::Task<void> ErrorInterceptor::endSession(std::optional<TokenKind> kind, const ApiRequest &request)
{
    try {
        if (kind == TokenKind::student) {
            // Only the token that was actually sent is cleared. Without a bearer header, nothing
            // happens.
            if (const auto token = sentToken(request)) {
                AppLogger::w(QStringLiteral("Student token rejected; ending the student session."));
                // Built in its own statement: no by-value temporary inside the co_await.
                QCoro::Task<void> clear = tokens_->clearStudentToken(*token);
                co_await std::move(clear);
            }
        } else if (kind == TokenKind::firebase) {
            AppLogger::w(QStringLiteral("Firebase token rejected; signing out."));
            // Signing out happens only when the manager has an identity. A rejection with no
            // recorded kind ends nothing.
            if (tokens_->identity())
                co_await tokens_->identity()->signOut();
        }
    } catch (...) {
        // Ending the session is best effort; the rejected call still fails with its own error.
        AppLogger::w(QStringLiteral("ErrorInterceptor: could not end the session: ") + exceptionText(std::current_exception()));
    }
}
