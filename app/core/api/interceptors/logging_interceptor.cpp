/*
 * Writes one log line when a call starts, one when it succeeds and one when it fails. Each call is
 * timed from a millisecond timestamp: onRequest stores it in the request's extra map and
 * duration() reads it back. Headers and bodies go through LogRedaction, and they are skipped
 * entirely for paths starting with "/auth/". A failure whose reply status is above 499 is also
 * sent to the monitoring service in a guarded background task.
 */
#include "app/core/api/interceptors/logging_interceptor.h"

#include "app/core/api/log_redaction.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/utils/app_logger.h"

#include <QJsonObject>

QString LoggingInterceptor::duration(const ApiRequest &request) const
{
    // When no start time was stored, the suffix is empty; otherwise start 1000 and now 1250 give "
    // (250ms)".
    const QVariant start = request.extra.value(kStartKey);
    if (!start.isValid())
        return {};
    return QStringLiteral(" (%1ms)").arg(clock_->now().toMSecsSinceEpoch() - start.toLongLong());
}

QCoro::Task<HookResult> LoggingInterceptor::onRequest(ApiRequest &request)
{
    // Stored under kStartKey so duration() can compute the elapsed time later, in onResponse or
    // onError.
    request.extra.insert(kStartKey, clock_->now().toMSecsSinceEpoch());
    AppLogger::apiReq(QStringLiteral("🚀 [API] REQUEST[%1] => PATH: %2").arg(request.method, request.path));
    if (!isAuthPath(request.path)) {
        QJsonObject headers;
        // Headers are packed into a JSON object so they are redacted and printed like bodies; a
        // repeated header name keeps only its last value.
        for (const auto &[name, value] : request.headers)
            headers.insert(name, value);
        AppLogger::apiReq(QStringLiteral("Headers: ") + LogRedaction::pretty(headers));
        AppLogger::apiReq(QStringLiteral("Body:\n") + LogRedaction::pretty(request.body));
    }
    co_return HookResult::next();
}

QCoro::Task<HookResult> LoggingInterceptor::onResponse(ApiResponse &response)
{
    const ApiRequest &request = response.request;
    AppLogger::apiRes(QStringLiteral("✅ [API] RESPONSE[%1 %2]%3 => PATH: %4")
                          .arg(request.method)
                          .arg(response.statusCode)
                          .arg(duration(request), request.path));
    if (!isAuthPath(request.path))
        AppLogger::apiRes(QStringLiteral("Data:\n") + LogRedaction::pretty(response.data));
    co_return HookResult::next();
}

QCoro::Task<HookResult> LoggingInterceptor::onError(ApiRequest &request, HttpClientException &error)
{
    const auto &reply = error.response();
    QString outcome;
    // Timeouts and connection errors are logged as OFFLINE; any other kind shows the reply's
    // status, or "null" when there is no reply.
    switch (error.kind()) {
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::connectionError: outcome = QStringLiteral("OFFLINE"); break;
    default:
        outcome = QStringLiteral("ERROR[%1]").arg(reply ? QString::number(reply->statusCode) : QStringLiteral("null"));
    }
    AppLogger::w(QStringLiteral("❌ [API] %1 %2%3 => PATH: %4").arg(request.method, outcome, duration(request), request.path));
    if (!isAuthPath(request.path))
        AppLogger::w(QStringLiteral("Message: ") + error.message());
    // Only statuses of 500 and up reach monitoring; the text is captured by value so the
    // background task holds no reference to error.
    if (reply && reply->statusCode > 499) {
        const QString text = error.toString();
        spawnGuarded([text]() { return MonitoringService::instance().recordError(text); });
    }
    co_return HookResult::next();
}
