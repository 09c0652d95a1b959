#pragma once

#include "app/core/api/api_interceptor.h"
#include "app/core/managers/token_manager.h"

#include <memory>

class HttpClient;

// Attaches the bearer of the token manager (pupil token first, else the personal identity token) to
// requests under the client's base URL; a request that already carries "Authorization" keeps it.
class AuthInterceptor final : public ApiInterceptor {
public:
    static inline const QString kTokenKindKey = QStringLiteral("tokenKind");
    AuthInterceptor(HttpClient &client, std::shared_ptr<TokenManager> tokens) : client_(client), tokens_(std::move(tokens)) {}
    QCoro::Task<HookResult> onRequest(ApiRequest &request) override;

private:
    HttpClient &client_;
    std::shared_ptr<TokenManager> tokens_;
};
