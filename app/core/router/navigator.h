#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class Navigator;

// One entry of a navigator's history: a page, or a dialog shown over the pages below it.
// The route object is the handle by which a caller removes exactly its own route.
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
};

// A page stack with dialog routes over the pages: the top page is shown, and every dialog above it is shown
// over it with its dimmed barrier; what is under the top route takes no input.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    Route *push(QWidget *page);
    // A dialog route: `content` centred over a dimmed barrier; a barrier tap (or Escape) closes it without
    // a value when `barrierDismissible`.
    Route *pushDialog(QWidget *content, bool barrierDismissible);
    // Closes the top route with `result`; the last route is never popped.
    bool pop(const QVariant &result = {});
    bool canPop() const { return m_routes.size() > 1; }
    // Removes `route` wherever it stands, without touching any other route. False when it is not active here.
    bool removeRoute(Route *route, const QVariant &result = {});
    bool isActive(const Route *route) const;

    QList<Route *> routes() const;
    Route *topRoute() const;
    int routeCount() const { return static_cast<int>(m_routes.size()); }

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
    void refresh();
    void closeRoute(Route *route, const QVariant &result);
};
