/*
 * Turns location strings into pages on one root navigator. resolve follows the global redirect and
 * then the matched route's own redirect until neither applies, and yields a Resolution without
 * building anything. showPage wraps the route's screen factory in a RoutePage, stores the
 * RouteMatch on both the page and its Route, and replaces or pushes onto the stack; for fade pages
 * it snapshots the outgoing view first and starts a PageTransition. pushReplacement defers
 * removing the covered route until that fade ends, through m_pendingRemovals and settleRemovals.
 * refresh re-resolves the top page when the refresh signals fire, and afterRoutesChanged reads the
 * notification service once a ready session navigates.
 */
#include "app/shared/routing/app_router.h"

#include "app/shared/widgets/animations/shared_element_flight.h"

#include <QLayout>

#include "app/core/providers/notification_service_provider.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/route_observer.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_refresh_signals.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/shared/screens/not_found_screen.h"

#include <QImage>

namespace {
// Dynamic property name under which showPage stores the RouteMatch on the page widget and on its
// Route; matchOf reads it back from either.
const char *matchProperty = "vzRouteMatch";
}

// Lets RouteMatch travel in a QVariant, which setProperty and matchOf rely on.
Q_DECLARE_METATYPE(RouteMatch)

AppRouter::AppRouter(ProviderContainer &container, std::vector<RouteDefinition> routes, GlobalRedirect redirect,
                     QObject *parent)
    : QObject(parent), m_container(container), m_routes(std::move(routes)), m_redirect(std::move(redirect)),
      m_navigator(new Navigator), m_observer(new RouteObserver(this))
{
    m_navigator->setObjectName(QStringLiteral("RootNavigator"));
    // The observer connects to routesChanged before the router does, so Qt calls its slot first
    // and screens learn of cover changes before afterRoutesChanged runs.
    m_observer->attach(m_navigator);
    connect(m_navigator, &Navigator::routesChanged, this, &AppRouter::afterRoutesChanged);
}

AppRouter::~AppRouter()
{
    // The root view normally owns the navigator; without one it dies with the router.
    if (m_navigator && !m_navigator->parent())
        delete m_navigator;
}

// Exact, case-sensitive string comparison in table order, so with duplicate paths the first
// definition wins; the pointer stays valid only while m_routes is not modified.
const RouteDefinition *AppRouter::find(const QString &path) const
{
    for (const RouteDefinition &r : m_routes) {
        if (r.path == path)
            return &r;
    }
    return nullptr;
}

// Each pass splits the current location; a redirect that returns the current location itself
// counts as none. Example: "/a" redirects to "/b" and "/b" back to "/a"; "/a" is already in
// visited, so the result is a "redirect loop from /a" error.
AppRouter::Resolution AppRouter::resolve(const QString &location, const QVariantMap &extra) const
{
    QString current = location;
    QStringList visited{location};
    int redirects = 0;
    for (;;) {
        RouteMatch match = RouteMatch::fromLocation(current, extra);
        const RouteDefinition *route = find(match.path);
        // The global redirect sees only the path and query, never `extra`; the route-level
        // redirect is consulted only when the global one gives nothing.
        std::optional<QString> target = m_redirect ? m_redirect(match.path, match.query) : std::nullopt;
        if (target == current)
            target.reset();
        if (!target && route && route->redirect) {
            target = route->redirect(match);
            if (target == current)
                target.reset();
        }
        // With no redirect left, a known route fills in its name, page kind and duration; an
        // unknown path comes back with a null route and "no route for <path>".
        if (!target) {
            if (route) {
                match.name = route->name;
                match.pageKind = route->pageKind;
                match.transitionDuration = route->transitionDuration;
            }
            return Resolution{match, route, route ? QString() : QStringLiteral("no route for ") + match.path};
        }
        ++redirects;
        // redirectLimit is 5, so five redirects pass and the sixth fails. visited holds whole
        // locations with their query, so "/a?x=1" and "/a" count as different places.
        if (redirects > redirectLimit || visited.contains(*target)) {
            const QString error = redirects > redirectLimit ? QStringLiteral("too many redirects")
                                                            : QStringLiteral("redirect loop");
            // The error result carries the originally requested location with a null route, so
            // showPage builds the not-found screen and refresh sees an unchanged location.
            return Resolution{RouteMatch::fromLocation(location, extra), nullptr, error + QStringLiteral(" from ") + location};
        }
        visited << *target;
        current = *target;
    }
}

void AppRouter::start(const QString &location)
{
    // Does nothing once any route exists, so a repeated start never resets the stack.
    if (m_navigator && m_navigator->routeCount() == 0)
        go(location);
}

Route *AppRouter::showPage(const Resolution &resolution, bool replaceStack)
{
    // Only an unmatched resolution is logged; a matched one always has an empty error.
    if (!resolution.error.isEmpty() && !resolution.route)
        AppLogger::w(QStringLiteral("Router: ") + resolution.error);
    // The copy is captured by the factory, which RoutePage calls at once and again on every
    // rebuild, long after the caller's resolution is gone.
    const Resolution res = resolution;
    auto *page = new RoutePage([this, res]() -> QWidget * {
        if (res.route && res.route->build)
            return res.route->build(m_container, res.match);
        return new NotFoundScreen;
    });
    if (res.route && res.route->rebuildWhen) {
        // The rebuild callback may fire after the page is destroyed; the QPointer turns it into a
        // no-op then.
        QPointer<RoutePage> guard(page);
        page->setRebuildSubscriptions(res.route->rebuildWhen(m_container, [guard] {
            if (guard)
                guard->rebuild();
        }));
    }
    // The picture and the shared-element positions must be taken before the push, which changes
    // what the navigator shows.
    const bool fade = res.match.pageKind == PageKind::fade && m_navigator->isVisible();
    QImage before;
    Route *top = m_navigator->topRoute();
    QWidget *outgoingPage = top ? top->view() : nullptr;
    QHash<QString, QRect> sharedElements;
    if (fade) {
        before = m_navigator->grab().toImage();
        sharedElements = SharedElementFlight::capture(outgoingPage, m_navigator);
    }
    // The match is on the route before observers hear of it.
    page->setProperty(matchProperty, QVariant::fromValue(res.match));
    Route *route = replaceStack ? m_navigator->replaceStack(page) : m_navigator->push(page);
    // The route's own property is what matchOf reads first; the page's copy covers the moment
    // before this line.
    route->setProperty(matchProperty, QVariant::fromValue(res.match));
    if (fade)
        startTransition(0, outgoingPage, before, page, res.match.transitionDuration, sharedElements);
    return route;
}

// go replaces the whole stack, dialogs included; push keeps it. Both return null once the
// navigator is gone.
QPointer<Route> AppRouter::go(const QString &location, const QVariantMap &extra)
{
    if (!m_navigator)
        return nullptr;
    return showPage(resolve(location, extra), true);
}

QPointer<Route> AppRouter::push(const QString &location, const QVariantMap &extra)
{
    if (!m_navigator)
        return nullptr;
    return showPage(resolve(location, extra), false);
}

QPointer<Route> AppRouter::pushReplacement(const QString &location, const QVariantMap &extra)
{
    if (!m_navigator)
        return nullptr;
    // The handle of the route to be removed is taken before showPage puts the new page on top.
    const RouteHandle replaced(m_navigator->topRoute());
    // Comparing m_transition before and after showPage tells whether this navigation started a new
    // fade.
    const QPointer<PageTransition> before = m_transition;
    QPointer<Route> route = showPage(resolve(location, extra), false);
    // No fade, or one already over (no duration): nothing to wait for.
    if (!m_transition || m_transition == before || m_transition->animation()->state() == QAbstractAnimation::Stopped) {
        removeReplaced(replaced);
        return route;
    }
    // The replaced route stays until the new page has faded in.
    m_pendingRemovals.push_back({m_transition, replaced});
    QPointer<PageTransition> fade = m_transition;
    // PageTransition also deletes itself on finished; `fade` is the identity the pending entry is
    // matched against.
    connect(m_transition->animation(), &QVariantAnimation::finished, this, [this, fade] { settleRemovals(fade); });
    return route;
}

// An entry is due when its fade ended or its transition object is already gone (null QPointer).
// Due routes are collected inside erase_if and removed only after it, so m_pendingRemovals is not
// touched while it is being erased from.
void AppRouter::settleRemovals(const PageTransition *ended)
{
    std::vector<RouteHandle> due;
    std::erase_if(m_pendingRemovals, [&](const PendingRemoval &pending) {
        const bool isDue = !pending.fade || pending.fade == ended;
        if (isDue)
            due.push_back(pending.route);
        return isDue;
    });
    for (const RouteHandle &route : due)
        removeReplaced(route);
}

void AppRouter::removeReplaced(const RouteHandle &route)
{
    // A go() meanwhile has already removed it (the handle is null then); and never the last route, as when the
    // new page was popped before its fade ended.
    if (m_navigator && m_navigator->routeCount() > 1)
        m_navigator->removeRoute(route);
}

bool AppRouter::pop(const QVariant &result)
{
    // pop closes the top route unconditionally; back lets the route refuse.
    return closeTop(result, false);
}

bool AppRouter::back(const QVariant &result)
{
    return closeTop(result, true);
}

// The leaving page is grabbed before popping because the pop hides or removes it; the fade uses
// the leaving route's match for its kind and duration.
bool AppRouter::closeTop(const QVariant &result, bool askTheRoute)
{
    if (!m_navigator)
        return false;
    // A page alone on the stack is still asked (it may ask whether to forfeit, or to leave the program).
    if (!m_navigator->canPop())
        return askTheRoute && m_navigator->maybePop(result) == Navigator::PopAttempt::popped;
    Route *top = m_navigator->topRoute();
    const std::optional<RouteMatch> match = matchOf(top);
    // Only a page route whose match asks for a fade animates; dialogs and other route kinds close
    // at once.
    const bool fade = top->kind() == Route::Kind::page && match && match->pageKind == PageKind::fade && m_navigator->isVisible();
    QImage leaving;
    QWidget *leavingPage = top->view();
    QHash<QString, QRect> sharedElements;
    if (fade && leavingPage) {
        leaving = leavingPage->grab().toImage();
        sharedElements = SharedElementFlight::capture(leavingPage, m_navigator);
    }
    const bool popped = askTheRoute ? m_navigator->maybePop(result) == Navigator::PopAttempt::popped
                                    : m_navigator->pop(result);
    if (popped && fade) {
        Route *now = m_navigator->topRoute();
        // Direction 1 is the back fade: the leaving picture fades out over the page now on top,
        // which may be null.
        startTransition(1, leavingPage, leaving, now ? now->view() : nullptr, match->transitionDuration, sharedElements);
    }
    return popped;
}

// Compares against the optional name, which only an engaged, equal name satisfies; the first match
// wins, and true is returned even if go found no navigator.
bool AppRouter::goNamed(const QString &name, const QVariantMap &extra)
{
    for (const RouteDefinition &r : m_routes) {
        if (r.name == name) {
            go(r.path, extra);
            return true;
        }
    }
    AppLogger::w(QStringLiteral("Router: no route named ") + name);
    return false;
}

QString AppRouter::currentLocation() const
{
    if (!m_navigator)
        return {};
    const QList<Route *> routes = m_navigator->routes();
    // Walks from the top down past non-page routes such as dialogs, returning the first page's
    // location.
    for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
        if ((*it)->kind() == Route::Kind::page) {
            if (const auto match = matchOf(*it))
                return match->location;
        }
    }
    return {};
}

std::optional<RouteMatch> AppRouter::matchOf(const Route *route) const
{
    if (!route)
        return std::nullopt;
    QVariant value = route->property(matchProperty);
    if (!value.isValid() && route->view()) // while the push itself is being announced
        value = route->view()->property(matchProperty);
    // An invalid QVariant fails canConvert, so a route without a stored match gives nullopt.
    if (!value.canConvert<RouteMatch>())
        return std::nullopt;
    return value.value<RouteMatch>();
}

// Only the topmost page route is examined. If its location now resolves elsewhere (say the global
// redirect maps "/home" to "/login"), the whole stack is replaced with the new page; an unchanged
// location, or a redirect error that keeps it, leaves everything as is. A top page without a match
// stops the search.
void AppRouter::refresh()
{
    if (!m_navigator)
        return;
    const QList<Route *> routes = m_navigator->routes();
    for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
        if ((*it)->kind() != Route::Kind::page)
            continue;
        const std::optional<RouteMatch> current = matchOf(*it);
        if (!current)
            return;
        const Resolution res = resolve(current->location, current->extra);
        if (res.match.location != current->location)
            showPage(res, true);
        return;
    }
}

void AppRouter::setRefreshSignals(RouterRefreshSignals *refreshSignals)
{
    m_signals = refreshSignals;
    // setParent hands ownership to the router; m_signals is also what afterRoutesChanged reads the
    // session from.
    refreshSignals->setParent(this);
    connect(refreshSignals, &RouterRefreshSignals::sessionChanged, this, &AppRouter::refresh);
    connect(refreshSignals, &RouterRefreshSignals::updateRequiredChanged, this, &AppRouter::refresh);
}

void AppRouter::startTransition(int direction, QWidget *outgoingPage, const QImage &outgoing, QWidget *incomingPage,
                                std::chrono::milliseconds duration, const QHash<QString, QRect> &sharedElements)
{
    // A new fade cancels the running one: routes waiting on it are removed now, since its finished
    // signal never comes.
    if (m_transition) {
        // A fade cut short still ends for the routes waiting on it.
        settleRemovals(m_transition);
        m_transition->deleteLater();
    }
    m_transition = new PageTransition(m_navigator, direction == 0 ? PageTransition::Direction::forward
                                                                  : PageTransition::Direction::back,
                                      outgoingPage, outgoing, incomingPage, duration);
    // Elements tagged alike on both pages fly between their places over the fade.
    if (!sharedElements.isEmpty() && incomingPage) {
        // Activating the layout gives the incoming page's children their final geometry before the
        // flight measures where the shared elements land.
        if (QLayout *layout = incomingPage->layout())
            layout->activate();
        SharedElementFlight::flyBetween(m_navigator, sharedElements, incomingPage);
    }
    emit transitionStarted(m_transition);
}

void AppRouter::afterRoutesChanged()
{
    // The push-notification facade is made once a signed-in session navigates, after the current frame.
    if (m_notificationsRead || m_notificationsScheduled || !m_signals
        || m_signals->session().status != SessionStatus::ready)
        return;
    m_notificationsScheduled = true;
    QPointer<AppRouter> self(this);
    // The QPointer lets a router destroyed before the event loop runs this call skip the read.
    postToEventLoop([self] {
        if (!self)
            return;
        self->m_container.read(notificationServiceProvider);
        self->m_notificationsRead = true;
    });
}
