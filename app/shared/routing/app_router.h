#pragma once

#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/routing/route_definition.h"
#include "app/shared/routing/route_match.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/router_refresh_signals.h"
#include "app/core/utils/subscription.h"

#include <QHash>
#include <QRect>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>



class ProviderContainer;

class RouteObserver;


// Turns locations into pages on the root navigator. Every page is a route of that navigator carrying its
// RouteMatch; go replaces the whole stack (dialogs too), push adds a page, pop closes the top route. Before
// each navigation the global redirect runs, then the matched route's own redirect; more than five redirects
// in a row, or a redirect back to a location already visited, shows the not-found page.
class AppRouter : public QObject {
    Q_OBJECT
public:
    using GlobalRedirect = std::function<std::optional<QString>(const QString &path, const QUrlQuery &query)>;
    static constexpr int redirectLimit = 5;
    static inline const QString initialLocation = QStringLiteral("/splash");

    AppRouter(ProviderContainer &container, std::vector<RouteDefinition> routes, GlobalRedirect redirect,
              QObject *parent = nullptr);
    ~AppRouter() override;

    // The root navigator; the root view adopts it. Dialogs of the kit find it with Navigator::rootOf.
    Navigator *navigator() const { return m_navigator; }
    RouteObserver *routeObserver() const { return m_observer; }

    // Shows the first page when the navigator has none.
    void start(const QString &location = initialLocation);
    QPointer<Route> go(const QString &location, const QVariantMap &extra = {});
    QPointer<Route> push(const QString &location, const QVariantMap &extra = {});
    // Pushes the page as push does and removes the route that was on top, by its handle, once the new page's
    // fade has ended (at once when it has none): the routes below stay, and back leads to the one below.
    QPointer<Route> pushReplacement(const QString &location, const QVariantMap &extra = {});
    // Closes the top route; asks nobody.
    bool pop(const QVariant &result = {});
    // A back request: the top route may refuse it (a game asking whether to forfeit).
    bool back(const QVariant &result = {});
    bool goNamed(const QString &name, const QVariantMap &extra = {});
    // The location of the top page ("" before the first page).
    QString currentLocation() const;
    std::optional<RouteMatch> matchOf(const Route *route) const;
    // The fade running now, if any.
    PageTransition *currentTransition() const { return m_transition; }

    // Re-runs the redirect for the current location (a refresh signal changed).
    void refresh();
    // Follows these signals from now on; the router owns them. Route changes then also create the
    // notification facade once the session is ready.
    void setRefreshSignals(RouterRefreshSignals *refreshSignals);
    RouterRefreshSignals *refreshSignals() const { return m_signals; }
    // Keeps subscriptions that feed the refresh signals for the router's lifetime.
    void keep(Subscription subscription) { m_kept.push_back(std::move(subscription)); }

    struct Resolution {
        RouteMatch match;
        const RouteDefinition *route = nullptr; // none: not found (no route, or a redirect error)
        QString error;
    };
    // Where `location` leads after the redirects, without building anything.
    Resolution resolve(const QString &location, const QVariantMap &extra) const;

signals:
    void transitionStarted(PageTransition *transition);

private:
    ProviderContainer &m_container;
    std::vector<RouteDefinition> m_routes;
    GlobalRedirect m_redirect;
    QPointer<Navigator> m_navigator;
    RouteObserver *m_observer;
    QPointer<RouterRefreshSignals> m_signals;
    QPointer<PageTransition> m_transition;
    bool m_notificationsRead = false;
    bool m_notificationsScheduled = false;
    std::vector<Subscription> m_kept;
    // Routes replaced by pushReplacement, each removed when its fade ends.
    struct PendingRemoval {
        QPointer<PageTransition> fade;
        RouteHandle route;
    };
    std::vector<PendingRemoval> m_pendingRemovals;

    const RouteDefinition *find(const QString &path) const;
    bool closeTop(const QVariant &result, bool askTheRoute);
    Route *showPage(const Resolution &resolution, bool replaceStack);
    void startTransition(int direction, QWidget *outgoingPage, const class QImage &outgoing, QWidget *incomingPage,
                         std::chrono::milliseconds duration, const QHash<QString, QRect> &sharedElements);
    void afterRoutesChanged();
    void settleRemovals(const PageTransition *ended);
    void removeReplaced(const RouteHandle &route);
};
