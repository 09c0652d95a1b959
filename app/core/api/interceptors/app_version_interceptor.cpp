/*
 * Adds the application version and platform to every request. On an error reply with status 426,
 * it calls the update callback with the lowest accepted version when the body names one. Both
 * hooks always pass on, so a 426 error still reaches the later hooks and the caller.
 */
#include "app/core/api/interceptors/app_version_interceptor.h"

#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<HookResult> AppVersionInterceptor::onRequest(ApiRequest &request)
{
    // setHeader replaces earlier values, so a request run again by refetch still carries each
    // header once.
    request.setHeader(QStringLiteral("x-app-version"), buildInfo_.appVersion);
    request.setHeader(QStringLiteral("x-platform"), buildInfo_.platform);
    co_return HookResult::next();
}

QCoro::Task<HookResult> AppVersionInterceptor::onError(ApiRequest &, HttpClientException &error)
{
    // Only errors carrying a reply are examined. The callback fires on every 426, including one
    // from a retried run.
    if (error.response() && error.response()->statusCode == 426 && onUpdateRequired_)
        onUpdateRequired_(minVersionOf(error.response()->body));
    co_return HookResult::next();
}

std::optional<QString> AppVersionInterceptor::minVersionOf(const QByteArray &body)
{
    // A body that is not JSON or lacks any level of this path yields an undefined value, so the
    // result is none.
    const QJsonValue minVersion = QJsonDocument::fromJson(body)
                                      .object()
                                      .value(QStringLiteral("error"))
                                      .toObject()
                                      .value(QStringLiteral("details"))
                                      .toObject()
                                      .value(QStringLiteral("minVersion"));
    if (!minVersion.isString())
        return std::nullopt;
    return minVersion.toString();
}
