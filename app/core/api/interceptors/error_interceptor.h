#pragma once

#include "app/core/api/api_interceptor.h"
#include "app/core/managers/token_manager.h"

#include <memory>

class HttpClient;

// Parses the error body into ApiError, refreshes a personal token the server reports expired (once per
// request), ends the session whose token the server rejects, and passes on the error carrying the ApiError.
class ErrorInterceptor final : public ApiInterceptor {
public:
    static inline const QString kRetriedWithFreshTokenKey = QStringLiteral("retriedWithFreshToken");
    ErrorInterceptor(HttpClient &client, std::shared_ptr<TokenManager> tokens) : client_(client), tokens_(std::move(tokens)) {}
    QCoro::Task<HookResult> onError(ApiRequest &request, HttpClientException &error) override;

private:
    QCoro::Task<ApiResponse> retryWithFreshToken(ApiRequest &request);
    QCoro::Task<void> endSession(std::optional<TokenKind> kind, const ApiRequest &request);

    HttpClient &client_;
    std::shared_ptr<TokenManager> tokens_;
};
