/*
 * Matches REST requests against the registered routes and calls the first handler whose method and
 * path fit. API routes match only the part of the path after the API prefix, while site routes
 * match the whole path. Every API call except the health probe must carry an app version no lower
 * than the required one. A handler that throws is reported to the failure callback and answered
 * with 500.
 */
#include "dev_backend/backend_router.h"

#include "app/core/services/appcast_feed.h"

#include <QUrl>

#include <exception>

namespace {
// Empty segments are dropped, so "/a//b/" and "a/b" give the same segments.
QStringList segmentsOf(const QString &path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }
} // namespace

void BackendRouter::add(const QString &method, const QString &pattern, RouteHandler handler)
{
    routes_.append(Route{method.toUpper(), segmentsOf(pattern), true, std::move(handler)});
}

void BackendRouter::addSite(const QString &method, const QString &pattern, RouteHandler handler)
{
    routes_.append(Route{method.toUpper(), segmentsOf(pattern), false, std::move(handler)});
}

// Segments are matched one for one: a "{name}" segment takes any value under that name, and any
// other segment must be equal. For example, "users/{id}" against "users/42" gives {id: 42}, while
// "users/42/x" fails on length.
std::optional<QHash<QString, QString>> BackendRouter::match(const QStringList &pattern, const QStringList &path)
{
    if (pattern.size() != path.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString &expected = pattern.at(i);
        if (expected.startsWith(QLatin1Char('{')) && expected.endsWith(QLatin1Char('}'))) {
            params.insert(expected.mid(1, expected.size() - 2), path.at(i));
        } else if (expected != path.at(i)) {
            return std::nullopt;
        }
    }
    return params;
}

bool BackendRouter::versionAccepted(const RecordedRequest &request) const
{
    // When a version is required, the request is refused if compareVersions yields no order or
    // finds the sent version lower.
    if (!requiredVersion_)
        return true;
    const QString sent = QString::fromUtf8(request.header("x-app-version"));
    const std::optional<int> order = compareVersions(sent, *requiredVersion_);
    return order && *order >= 0;
}

FakeReply BackendRouter::dispatch(const RecordedRequest &request) const
{
    // Segments are matched decoded, so an id holding "%2F" stays one segment.
    QStringList rawSegments = segmentsOf(request.rawPath);
    QStringList segments;
    for (const QString &raw : rawSegments)
        segments << QUrl::fromPercentEncoding(raw.toUtf8());
    const QStringList prefix = segmentsOf(apiPrefix_);
    // An empty prefix puts every path under the API. With prefix "/api", "/api/users/a%2Fb" gives
    // the API segments ["users", "a/b"].
    const bool underApi = segments.mid(0, prefix.size()) == prefix;
    const QStringList apiSegments = underApi ? segments.mid(prefix.size()) : QStringList();

    for (const Route &route : routes_) {
        if (route.api && !underApi)
            continue;
        const auto params = match(route.segments, route.api ? apiSegments : segments);
        // Routes are tried in the order they were added. A path that fits under another method
        // moves on to the next route, and if nothing fits the reply is 404.
        if (!params || route.method != request.method)
            continue;
        // The health route is exempt from the version check, so it answers any client.
        const bool healthProbe = route.segments == QStringList{QStringLiteral("health")};
        if (route.api && !healthProbe && !versionAccepted(request)) {
            return FakeReply::error(426, QStringLiteral("UPDATE_REQUIRED"), QStringLiteral("Please update the application"),
                                    QJsonObject{{QStringLiteral("minVersion"), *requiredVersion_}});
        }
        try {
            return route.handler(BackendRequest{request, *params});
        } catch (const std::exception &error) {
            if (onFailure_)
                onFailure_(QString::fromUtf8(error.what()));
        } catch (...) {
            if (onFailure_)
                onFailure_(QStringLiteral("unknown failure"));
        }
        // This is reached only after a handler threw.
        return FakeReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Internal error"));
    }
    return FakeReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found"));
}
