/*
 * Times each call with an HttpMetric made by a factory. onRequest creates and starts one and files
 * it under the request id. onResponse or onError then takes it out of the table, fills in the
 * status and payload sizes, and stops it. Taking the entry out in either ending keeps finished
 * calls from piling up in the table. Every hook catches all exceptions and returns next(), so a
 * missing or failing metric never alters the call.
 */
#include "app/core/api/interceptors/performance_interceptor.h"

#include <stdexcept>

PerformanceInterceptor::PerformanceInterceptor(MetricFactory factory) : factory_(std::move(factory))
{
    // Without a factory, one that always throws is installed; onRequest swallows that throw, so
    // nothing is ever tracked.
    if (!factory_)
        factory_ = [](const QUrl &, const QString &) -> std::shared_ptr<HttpMetric> {
            throw std::runtime_error("performance monitoring is not available on this platform");
        };
}

QString PerformanceInterceptor::metricMethod(const QString &method)
{
    static const QStringList known = {QStringLiteral("GET"), QStringLiteral("POST"), QStringLiteral("PUT"),
                                      QStringLiteral("DELETE"), QStringLiteral("PATCH"), QStringLiteral("OPTIONS"),
                                      QStringLiteral("HEAD"), QStringLiteral("TRACE")};
    const QString upper = method.toUpper();
    // Unknown methods are reported as GET: "post" becomes "POST", while "propfind" becomes
    // "PROPFIND", is not in the list, and gives "GET".
    return known.contains(upper) ? upper : QStringLiteral("GET");
}

QCoro::Task<HookResult> PerformanceInterceptor::onRequest(ApiRequest &request)
{
    try {
        auto metric = factory_(request.url, metricMethod(request.method));
        // A factory may return null; then no entry is filed and the later hooks find nothing to
        // stop.
        if (metric) {
            metric->start();
            metrics_.insert(request.id, metric);
        }
    } catch (...) {
    }
    co_return HookResult::next();
}

QCoro::Task<HookResult> PerformanceInterceptor::onResponse(ApiResponse &response)
{
    try {
        if (auto metric = metrics_.take(response.request.id)) {
            metric->setResponseCode(response.statusCode);
            // The request size is set only when there is a body, measured on its encoded form.
            if (response.request.hasBody())
                metric->setRequestPayloadSize(response.request.encodedBody().size());
            metric->setResponsePayloadSize(response.rawBody.size());
            metric->setResponseContentType(QString::fromUtf8(response.header("content-type")));
            metric->stop();
        }
    } catch (...) {
    }
    co_return HookResult::next();
}

QCoro::Task<HookResult> PerformanceInterceptor::onError(ApiRequest &request, HttpClientException &error)
{
    try {
        if (auto metric = metrics_.take(request.id)) {
            const auto &reply = error.response();
            // A failure without a reply reports neither a status nor a response size.
            metric->setResponseCode(reply ? std::optional<int>(reply->statusCode) : std::nullopt);
            if (request.hasBody())
                metric->setRequestPayloadSize(request.encodedBody().size());
            metric->setResponsePayloadSize(reply ? std::optional<qint64>(reply->body.size()) : std::nullopt);
            metric->stop();
        }
    } catch (...) {
    }
    co_return HookResult::next();
}
