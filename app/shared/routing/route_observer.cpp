/*
 * Tracks, for each subscribed route, whether it is the attached navigator's top route. On every
 * route change it calls didPushNext when a route stops being on top and didPopNext when it is on
 * top again. Entries drop once their route closes or becomes inactive, or their context object is
 * destroyed.
 */
#include "app/shared/routing/route_observer.h"

#include "app/shared/widgets/navigation/navigator.h"

RouteObserver::RouteObserver(QObject *parent) : QObject(parent) {}

void RouteObserver::attach(Navigator *navigator)
{
    // Re-attaching drops the old navigator's connection; existing entries stay and are compared
    // against the new navigator's top.
    disconnect(m_connection);
    m_navigator = navigator;
    if (navigator)
        m_connection = connect(navigator, &Navigator::routesChanged, this, &RouteObserver::routesChanged);
}

void RouteObserver::subscribe(Route *route, QObject *context, Callbacks callbacks)
{
    // The current state is recorded at subscription, so subscribing calls nothing until the top
    // actually changes.
    const bool onTop = m_navigator && m_navigator->topRoute() == route;
    m_entries.append(Entry{route, context, std::move(callbacks), onTop});
}

int RouteObserver::subscriberCount() const
{
    int count = 0;
    for (const Entry &e : m_entries)
        count += (e.route && e.route->isActive() && e.context) ? 1 : 0;
    return count;
}

void RouteObserver::routesChanged()
{
    m_entries.removeIf([](const Entry &e) { return !e.route || !e.route->isActive() || !e.context; });
    Route *top = m_navigator ? m_navigator->topRoute() : nullptr;
    // Callbacks may subscribe others; work on a copy of what changed.
    QList<std::function<void()>> calls;
    for (Entry &e : m_entries) {
        const bool onTop = e.route == top;
        if (onTop == e.onTop)
            continue;
        e.onTop = onTop;
        if (onTop && e.callbacks.didPopNext)
            calls << e.callbacks.didPopNext;
        else if (!onTop && e.callbacks.didPushNext)
            calls << e.callbacks.didPushNext;
    }
    for (const auto &call : calls)
        call();
}
