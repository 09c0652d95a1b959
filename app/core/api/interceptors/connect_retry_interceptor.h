#pragma once

#include "app/core/api/api_interceptor.h"

class HttpClient;

// Retries a request once, at once, after a connect time-out.
class ConnectRetryInterceptor final : public ApiInterceptor {
public:
    static inline const QString kRetriedKey = QStringLiteral("retriedAfterConnectTimeout");
    explicit ConnectRetryInterceptor(HttpClient &client) : client_(client) {}
    QCoro::Task<HookResult> onError(ApiRequest &request, HttpClientException &error) override;

private:
    HttpClient &client_;
};
