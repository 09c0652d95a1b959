#pragma once

#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

#include <chrono>
#include <optional>

// How a page enters and leaves: at once, or fading over a duration.
enum class PageKind { plain, fade };

// A navigation resolved against the route table: what a page is built from and carries in its route.
struct RouteMatch {
    QString location;             // the path with its query, as navigated to
    QString path;                 // the route's path ("/login"); the location's path when no route matched
    std::optional<QString> name;  // the route's name, when it has one
    QUrlQuery query;
    QVariantMap extra;            // a navigation without an extra value carries an empty map
    PageKind pageKind = PageKind::plain;
    std::chrono::milliseconds transitionDuration{0};

    // Splits a location into path and query ("/game/zuno/play?level=3").
    static RouteMatch fromLocation(const QString &location, QVariantMap extra = {});
};
