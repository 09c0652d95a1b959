#pragma once

#include "app/core/api/api_interceptor.h"

#include <QHash>

#include <functional>
#include <memory>

// One timed HTTP call of the performance-monitoring service.
class HttpMetric {
public:
    virtual ~HttpMetric() = default;
    virtual void start() = 0;
    virtual void setResponseCode(std::optional<int> status) = 0;
    virtual void setRequestPayloadSize(std::optional<qint64> size) = 0;
    virtual void setResponsePayloadSize(std::optional<qint64> size) = 0;
    virtual void setResponseContentType(const QString &contentType) = 0;
    virtual void stop() = 0;
};

// Times each call with an HTTP metric. The desktop has no performance-monitoring service, so creating a
// metric fails there; every failure inside a hook is swallowed and the call goes on unchanged.
class PerformanceInterceptor final : public ApiInterceptor {
public:
    // url, method (GET, POST, ... in upper case) → a metric, or throws.
    using MetricFactory = std::function<std::shared_ptr<HttpMetric>(const QUrl &, const QString &)>;
    explicit PerformanceInterceptor(MetricFactory factory = {});

    QCoro::Task<HookResult> onRequest(ApiRequest &request) override;
    QCoro::Task<HookResult> onResponse(ApiResponse &response) override;
    QCoro::Task<HookResult> onError(ApiRequest &request, HttpClientException &error) override;

    static QString metricMethod(const QString &method);

private:
    MetricFactory factory_;
    QHash<quint64, std::shared_ptr<HttpMetric>> metrics_;
};
