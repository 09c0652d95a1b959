/*
 * Splits a location at its first '?': "/play?level=3" gives path "/play" and query "level=3";
 * without '?', the query is empty.
 */
#include "app/shared/routing/route_match.h"

RouteMatch RouteMatch::fromLocation(const QString &location, QVariantMap extra)
{
    RouteMatch match;
    match.location = location;
    const qsizetype mark = location.indexOf(QLatin1Char('?'));
    match.path = mark < 0 ? location : location.left(mark);
    match.query = QUrlQuery(mark < 0 ? QString() : location.mid(mark + 1));
    match.extra = std::move(extra);
    return match;
}
