#pragma once

// Routes of the development backend: a method and a path pattern whose "{name}" segments match one segment
// each. REST routes live under the path of API_BASE_URL and are refused with 426 while a minimum version is
// required (all but the health probe); site routes (downloads, the Google pages) are absolute paths.

#include "fake_backend/fake_http_server.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct BackendRequest {
    const RecordedRequest &http;
    QHash<QString, QString> params; // the "{name}" segments, decoded
};

using RouteHandler = std::function<FakeReply(const BackendRequest &)>;

class BackendRouter {
public:
    void setApiPrefix(QString prefix) { apiPrefix_ = std::move(prefix); }
    void setRequiredVersion(std::optional<QString> version) { requiredVersion_ = std::move(version); }
    // Called with the text of a handler's failure; the call gets a 500 and the backend goes on.
    void setOnFailure(std::function<void(const QString &)> listener) { onFailure_ = std::move(listener); }

    void add(const QString &method, const QString &pattern, RouteHandler handler);
    void addSite(const QString &method, const QString &pattern, RouteHandler handler);

    FakeReply dispatch(const RecordedRequest &request) const;

private:
    struct Route {
        QString method;
        QStringList segments;
        bool api = true;
        RouteHandler handler;
    };
    static std::optional<QHash<QString, QString>> match(const QStringList &pattern, const QStringList &path);
    bool versionAccepted(const RecordedRequest &request) const;

    QString apiPrefix_;
    std::optional<QString> requiredVersion_;
    std::function<void(const QString &)> onFailure_;
    QList<Route> routes_;
};
