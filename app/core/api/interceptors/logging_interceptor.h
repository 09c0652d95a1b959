#pragma once

#include "app/core/api/api_interceptor.h"
#include "app/core/utils/wall_clock.h"

#include <memory>

// Logs every call: method and path always; headers and bodies (redacted) except on "/auth/" paths, whose
// headers and bodies are never written.
class LoggingInterceptor final : public ApiInterceptor {
public:
    static inline const QString kStartKey = QStringLiteral("request_start_time");
    explicit LoggingInterceptor(std::shared_ptr<WallClock> clock) : clock_(std::move(clock)) {}

    QCoro::Task<HookResult> onRequest(ApiRequest &request) override;
    QCoro::Task<HookResult> onResponse(ApiResponse &response) override;
    QCoro::Task<HookResult> onError(ApiRequest &request, HttpClientException &error) override;

    static bool isAuthPath(const QString &path) { return path.startsWith(QStringLiteral("/auth/")); }

private:
    QString duration(const ApiRequest &request) const;
    std::shared_ptr<WallClock> clock_;
};
