#include "app/shared/widgets/navigation/navigator.h"

#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/dialog_route_view.h"
#include "app/shared/widgets/modals/modal_input_guard.h"

#include <utility>

namespace {

// The page itself, or the one screen a route's page hosts.
const RevealHoldingPage *navigatorRevealHolder(const QWidget *view)
{
    if (const auto *holder = dynamic_cast<const RevealHoldingPage *>(view))
        return holder;
    for (const QObject *child : view->children())
        if (const auto *holder = dynamic_cast<const RevealHoldingPage *>(child))
            return holder;
    return nullptr;
}

} // namespace

Navigator::Navigator(QWidget *parent) : QWidget(parent) {}

Navigator::~Navigator()
{
    // Whoever waits on a route learns that it closed without a value.
    const auto routes = m_routes;
    m_routes.clear();
    for (const QPointer<Route> &r : routes) {
        if (r && r->m_active) {
            r->m_active = false;
            // Waiters may hear of it through a queued connection: the route outlives the navigator until
            // the event loop has delivered that, instead of dying with it and leaving them waiting.
            r->setParent(nullptr);
            emit r->closed(QVariant());
            r->deleteLater();
        }
    }
    delete m_inputGuard;
}

Route *Navigator::addRoute(Route *route)
{
    m_routes.append(route);
    ScaleContext::broadcast(route->m_view);
    return route;
}

void Navigator::holdIfAsked(Route *route)
{
    // What is seen now: what stands over a page still held (that page was never seen), else the pages on screen.
    QList<QPointer<QWidget>> seen;
    if (m_held) {
        seen = std::exchange(m_heldCover, {});
        if (m_held->m_view)
            m_held->m_view->setUpdatesEnabled(true);
        m_held = nullptr;
    } else {
        for (const QPointer<Route> &r : m_routes)
            if (r && r != route && r->kind() == Route::Kind::page && r->m_view && r->m_view->isVisible())
                seen << r->m_view;
    }
    const RevealHoldingPage *holder = navigatorRevealHolder(route->m_view);
    if (holder && holder->holdsReveal() && isVisible()) {
        for (const QPointer<QWidget> &view : seen)
            if (view)
                m_heldCover << view;
        if (!m_heldCover.isEmpty()) {
            m_held = route;
            // Laid out, not painted: nobody sees it yet.
            route->m_view->setUpdatesEnabled(false);
        }
        return;
    }
    // Not held: what stood over an earlier held page and is no longer a route goes.
    for (const QPointer<QWidget> &view : seen)
        if (view && !routeOf(view))
            discardWidget(view);
}

void Navigator::endHold()
{
    if (m_held && m_held->m_view)
        m_held->m_view->setUpdatesEnabled(true);
    m_held = nullptr;
    const QList<QPointer<QWidget>> cover = std::exchange(m_heldCover, {});
    for (const QPointer<QWidget> &view : cover)
        if (view && !routeOf(view))
            discardWidget(view);
}

void Navigator::revealHeldPage(const QWidget *page)
{
    if (!m_held || !m_held->m_view || !page || (page != m_held->m_view && !m_held->m_view->isAncestorOf(page)))
        return;
    endHold();
    refresh();
}

QWidget *Navigator::heldPage() const { return m_held ? m_held->m_view.data() : nullptr; }

Route *Navigator::push(QWidget *page)
{
    page->setParent(this);
    Route *route = addRoute(new Route(Route::Kind::page, page, false, this));
    holdIfAsked(route);
    refresh();
    return route;
}

Route *Navigator::replaceStack(QWidget *page)
{
    page->setParent(this);
    const QList<QPointer<Route>> below = m_routes;
    Route *route = addRoute(new Route(Route::Kind::page, page, false, this));
    holdIfAsked(route);
    for (const QPointer<Route> &r : below) {
        if (r && r->m_active)
            detach(r, QVariant());
    }
    refresh();
    // Top first, as a pop of each would have told them.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        if (*it)
            finishClose(*it);
    }
    return route;
}

Route *Navigator::pushDialog(QWidget *content, bool barrierDismissible, DialogBarrier barrier)
{
    auto *view = new DialogRouteView(content, this);
    view->setTransparentBarrier(barrier == DialogBarrier::transparent);
    auto *route = new Route(Route::Kind::dialog, view, barrierDismissible, this);
    QPointer<Route> guard(route);
    view->setOnBarrierTap([this, guard] {
        if (guard && guard->isBarrierDismissible())
            removeRoute(guard.data());
    });
    addRoute(route);
    refresh();
    view->focusFirst();
    return route;
}

bool Navigator::pop(const QVariant &result)
{
    if (!canPop())
        return false;
    return removeRoute(m_routes.last().data(), result);
}

Navigator::PopAttempt Navigator::maybePop(const QVariant &result)
{
    Route *top = topRoute();
    if (!top)
        return PopAttempt::nothingToPop;
    // The top route is asked even when it is alone: a live game entered with a replaced stack still asks
    // whether to forfeit, and the home its exit question.
    const RouteHandle handle(top);
    bool allowed = true;
    if (top->m_onPopAttempt)
        allowed = top->m_onPopAttempt();
    else if (auto *handler = dynamic_cast<PopAttemptHandler *>(top->view()))
        allowed = handler->onPopAttempt();
    if (!allowed)
        return PopAttempt::refused;
    // The hook may have closed the route itself; that is no refusal, and nothing else is popped.
    if (handle.isNull() || topRoute() != handle.get())
        return PopAttempt::popped;
    // Allowed, but the last route stays.
    if (!canPop())
        return PopAttempt::nothingToPop;
    return removeRoute(handle, result) ? PopAttempt::popped : PopAttempt::nothingToPop;
}

bool Navigator::isActive(const RouteHandle &route) const
{
    Route *r = route.get();
    if (!r)
        return false;
    for (const QPointer<Route> &entry : m_routes) {
        if (entry == r)
            return true;
    }
    return false;
}

bool Navigator::removeRoute(const RouteHandle &route, const QVariant &result)
{
    if (!isActive(route))
        return false;
    Route *r = route.get();
    detach(r, result);
    refresh();
    finishClose(r);
    return true;
}

void Navigator::detach(Route *route, const QVariant &result)
{
    m_routes.removeAll(route);
    route->m_active = false;
    route->m_result = result;
    if (route == m_held)
        endHold();
    // A view shown over a held page stays until that page shows (endHold discards it then).
    if (!m_heldCover.contains(route->m_view))
        discardWidget(route->m_view);
}

void Navigator::finishClose(Route *route)
{
    // Deleted later, and no longer with the navigator: waiters hear of the close through a queued connection
    // made on the route itself, which a navigator gone before the event loop (a window closed in the instant
    // of an answer) would otherwise take with it, leaving them waiting for good.
    route->setParent(nullptr);
    emit route->closed(route->m_result);
    route->deleteLater();
}

QList<Route *> Navigator::routes() const
{
    QList<Route *> out;
    for (const QPointer<Route> &r : m_routes) {
        if (r)
            out << r;
    }
    return out;
}

Route *Navigator::topRoute() const { return m_routes.isEmpty() ? nullptr : m_routes.last().data(); }

Route *Navigator::routeOf(const QWidget *widget) const
{
    for (const QPointer<Route> &r : m_routes) {
        if (r && r->m_view && widget && (r->m_view == widget || r->m_view->isAncestorOf(widget)))
            return r;
    }
    return nullptr;
}

Navigator *Navigator::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<const Navigator *>(w))
            return const_cast<Navigator *>(nav);
    }
    return nullptr;
}

Navigator *Navigator::rootOf(const QWidget *context)
{
    Navigator *found = nullptr;
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<const Navigator *>(w))
            found = const_cast<Navigator *>(nav);
    }
    return found;
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const QPointer<Route> &r : m_routes) {
        if (r && r->m_view)
            r->m_view->setGeometry(rect());
    }
    for (const QPointer<QWidget> &view : m_heldCover)
        if (view)
            view->setGeometry(rect());
}

void Navigator::refresh()
{
    // Visible: the top page and every dialog above it.
    int topPage = -1;
    for (int i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes[i] && m_routes[i]->kind() == Route::Kind::page) {
            topPage = i;
            break;
        }
    }
    QWidget *front = nullptr;
    for (int i = 0; i < m_routes.size(); ++i) {
        Route *r = m_routes[i];
        if (!r || !r->m_view)
            continue;
        r->m_view->setGeometry(rect());
        const bool visible = i >= topPage || m_heldCover.contains(r->m_view);
        r->m_view->setVisible(visible);
        if (visible) {
            r->m_view->raise();
            front = r->m_view;
        }
    }
    // A held page is laid out beneath what was on screen before, which stays shown over it (and takes the focus).
    if (m_held && m_held->m_view) {
        m_held->m_view->lower();
        for (const QPointer<QWidget> &view : m_heldCover)
            if (view) {
                view->setGeometry(rect());
                view->show();
                if (topRoute() == m_held)
                    front = view;
            }
    }
    // Modal overlays stay above the routes.
    for (QObject *child : children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && w->property("vzOverlay").toBool())
            w->raise();
    }
    // A dialog on top keeps keyboard input from the routes under it.
    delete m_inputGuard;
    m_inputGuard = nullptr;
    if (Route *top = topRoute(); top && top->kind() == Route::Kind::dialog && front)
        m_inputGuard = new ModalInputGuard(this, front, this);
    // A control of a route now hidden keeps its window's focus when the window is not the active one (Qt moves
    // it on only in the active window), and a screen reader stays on it: the front route takes the focus.
    if (QWidget *focused = window()->focusWidget(); front && focused && isAncestorOf(focused) && !focused->isVisible())
        front->setFocus(Qt::OtherFocusReason);
    emit routesChanged();
}
