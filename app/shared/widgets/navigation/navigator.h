#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class Navigator;

// One entry of a navigator's history: a page, or a dialog shown over the pages below it.
class Route : public QObject {
    Q_OBJECT
public:
    enum class Kind { page, dialog };

    Kind kind() const { return m_kind; }
    QWidget *view() const { return m_view; }
    bool isBarrierDismissible() const { return m_barrierDismissible; }
    // Pushed and not yet removed.
    bool isActive() const { return m_active; }
    QVariant result() const { return m_result; }

    // Asked by Navigator::maybePop before this route is closed by a back request: return false to refuse
    // (and act instead, such as asking whether to forfeit). A direct pop or removeRoute never asks.
    void setOnPopAttempt(std::function<bool()> onPopAttempt) { m_onPopAttempt = std::move(onPopAttempt); }

signals:
    // Emitted once when the route leaves the history, with its result (invalid when closed without one).
    void closed(const QVariant &result);

private:
    friend class Navigator;
    Route(Kind kind, QWidget *view, bool barrierDismissible, QObject *parent)
        : QObject(parent), m_kind(kind), m_view(view), m_barrierDismissible(barrierDismissible)
    {
    }
    Kind m_kind;
    QPointer<QWidget> m_view;
    bool m_barrierDismissible;
    bool m_active = true;
    QVariant m_result;
    std::function<bool()> m_onPopAttempt;
};

// The handle by which a caller addresses its own route. It holds no address that could come back as another
// route: once the route has left the navigator the handle is null, and every navigator call with it is a no-op.
class RouteHandle {
public:
    RouteHandle() = default;
    RouteHandle(Route *route) : m_route(route) {} // NOLINT: a pushed route converts to its handle
    RouteHandle(const QPointer<Route> &route) : m_route(route) {} // NOLINT
    Route *get() const { return m_route && m_route->isActive() ? m_route.data() : nullptr; }
    bool isNull() const { return get() == nullptr; }
    explicit operator bool() const { return !isNull(); }
    Route *operator->() const { return get(); }
    bool operator==(const RouteHandle &other) const { return get() == other.get(); }

private:
    QPointer<Route> m_route;
};

// A page that wants a say in back requests (a game asking whether to forfeit, the home asking whether to
// leave) implements this; the navigator asks it when no route-level hook is set.
class PopAttemptHandler {
public:
    virtual ~PopAttemptHandler() = default;
    // True lets the back request close the page; false refuses it.
    virtual bool onPopAttempt() = 0;
};

// A page that can come on top before it can be seen as it will stay (what it shows still on its way, its layout
// not yet final at the window's size) implements this, itself or as the one screen its route's page hosts. While
// it holds, the navigator keeps what was on screen before shown over it, live (a page it replaced stays until then,
// out of the history), and the page is laid out beneath, not painted; it calls Navigator::revealHeldPage when ready.
class RevealHoldingPage {
public:
    virtual ~RevealHoldingPage() = default;
    virtual bool holdsReveal() const = 0;
};

// A page stack with dialog routes over the pages: the top page is shown, and every dialog above it is shown
// over it with its barrier; what is under the top route takes no input.
class Navigator : public QWidget {
    Q_OBJECT
public:
    enum class DialogBarrier {
        dimmed,     // the barrier dims the page; the content is centred at its own size
        transparent // nothing is drawn; the content covers the whole navigator and draws its own card and dimming
    };
    enum class PopAttempt { popped, refused, nothingToPop };

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    Route *push(QWidget *page);
    // Pushes `page` and removes every route below it, dialogs included, in one change: the stack is never
    // empty and observers hear of it once.
    Route *replaceStack(QWidget *page);
    // A dialog route: `content` over a barrier; a barrier tap (or Escape) closes it without a value when
    // `barrierDismissible`.
    Route *pushDialog(QWidget *content, bool barrierDismissible, DialogBarrier barrier = DialogBarrier::dimmed);
    // Closes the top route with `result`; the last route is never popped. Asks nobody.
    bool pop(const QVariant &result = {});
    // A back request (a header's back button, a page's own back action): the top route may refuse it and act
    // instead; a refusal leaves the stack unchanged. The top route is asked even when it is the last one, which
    // a back request never closes. Escape is not a back request.
    PopAttempt maybePop(const QVariant &result = {});
    bool canPop() const { return m_routes.size() > 1; }
    // Removes the route wherever it stands, without touching any other route. False (and nothing happens)
    // when the handle is null or its route is not on this navigator.
    bool removeRoute(const RouteHandle &route, const QVariant &result = {});
    bool isActive(const RouteHandle &route) const;

    QList<Route *> routes() const;
    Route *topRoute() const;
    int routeCount() const { return static_cast<int>(m_routes.size()); }
    // The route whose view holds `widget`, or null.
    Route *routeOf(const QWidget *widget) const;

    // Ends the hold of the held page that is or holds `page`: it is shown, and what stood over it goes.
    void revealHeldPage(const QWidget *page);
    // The page whose reveal is held (null when none is).
    QWidget *heldPage() const;

    // The nearest navigator above `context` (or `context` itself), and the outermost one (the root navigator).
    static Navigator *of(const QWidget *context);
    static Navigator *rootOf(const QWidget *context);

signals:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPointer<Route>> m_routes;
    QObject *m_inputGuard = nullptr;
    // A page holding its reveal, and the views shown over it meanwhile (those of routes it replaced are no
    // longer routes, and go when it shows).
    QPointer<Route> m_held;
    QList<QPointer<QWidget>> m_heldCover;
    Route *addRoute(Route *route);
    void holdIfAsked(Route *route);
    void endHold();
    void refresh();
    // Takes the route out of the history; the caller refreshes and then calls finishClose.
    void detach(Route *route, const QVariant &result);
    static void finishClose(Route *route);
};
