#include "app/shared/widgets/modals/dialog_route_view.h"
#include "app/shared/widgets/modals/loading_dialog.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "tests/support/task_probe.h"
#include "tests/widgets/root_fixture.h"

#include <qcoro/qcorosignal.h>

#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {
// A page that answers back requests through the interface instead of a route hook.
class RefusingPage : public QWidget, public PopAttemptHandler {
public:
    bool allow = false;
    int asked = 0;
    bool onPopAttempt() override
    {
        ++asked;
        return allow;
    }
};

// Records the key events that reach `target` (propagated ones included).
class KeyRecorder : public QObject {
public:
    QList<int> keys;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};
// A page that is not ready to be seen until the test says so.
class HoldingPage : public QWidget, public RevealHoldingPage {
public:
    bool held = true;
    bool holdsReveal() const override { return held; }
};

// Waits for `route` to close, as a question awaiting its dialog does: the close arrives through the event loop.
QCoro::Task<QVariant> navigatorTestClosing(Route *route)
{
    const QVariant result = co_await qCoro(route, &Route::closed);
    co_return result;
}
} // namespace

TEST(Navigator, RemovedRouteHandleIsNullAndRemovingAgainLeavesTheOthers)
{
    RootFixture root;
    Navigator *nav = root.navigator;
    const RouteHandle dialog = nav->pushDialog(new QWidget, false);
    const RouteHandle above = nav->push(new QWidget);
    QVariant heard;
    QObject::connect(dialog.get(), &Route::closed, [&](const QVariant &v) { heard = v; });

    EXPECT_TRUE(nav->removeRoute(dialog, 7));
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(heard, QVariant(7));
    EXPECT_EQ(nav->topRoute(), above.get());
    EXPECT_EQ(nav->routeCount(), 2);

    QSignalSpy changes(nav, &Navigator::routesChanged);
    EXPECT_FALSE(nav->removeRoute(dialog)); // a null handle: nothing at all happens
    EXPECT_FALSE(nav->removeRoute(RouteHandle()));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(nav->routeCount(), 2);

    // Still null once the route object itself is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(nav->pop());
    EXPECT_TRUE(above.isNull());
    EXPECT_FALSE(nav->pop()); // the last route stays
}

TEST(Navigator, ReplaceStackLeavesOneRouteInOneChange)
{
    RootFixture root;
    Navigator *nav = root.navigator;
    const RouteHandle firstPage = nav->topRoute();
    const RouteHandle dialog = nav->pushDialog(new QWidget, true);
    QStringList closedOrder;
    QObject::connect(firstPage.get(), &Route::closed, [&] { closedOrder << QStringLiteral("page"); });
    QObject::connect(dialog.get(), &Route::closed, [&] { closedOrder << QStringLiteral("dialog"); });
    QSignalSpy changes(nav, &Navigator::routesChanged);

    auto *next = new QWidget;
    const RouteHandle route = nav->replaceStack(next);

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(nav->routeCount(), 1);
    EXPECT_EQ(nav->topRoute(), route.get());
    EXPECT_EQ(route->view(), next);
    EXPECT_TRUE(firstPage.isNull());
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(closedOrder, (QStringList{QStringLiteral("dialog"), QStringLiteral("page")}));
    EXPECT_FALSE(nav->canPop());
}

// A page that holds its reveal is laid out beneath what was on screen, which stays shown over it (the replaced
// page out of the history already); a second held page keeps that first picture over it, and the reveal shows it.
TEST(Navigator, AHeldPageStaysBeneathThePageItReplacesUntilItIsReady)
{
    RootFixture root;
    Navigator *nav = root.navigator;
    QWidget *before = nav->topRoute()->view();
    ASSERT_TRUE(before->isVisible());

    auto *first = new HoldingPage;
    const RouteHandle firstRoute = nav->replaceStack(first);
    EXPECT_EQ(nav->routeCount(), 1);
    EXPECT_EQ(nav->topRoute(), firstRoute.get());
    EXPECT_TRUE(first->isVisible()) << "laid out while held";
    EXPECT_TRUE(before->isVisible()) << "what was on screen stays over it";
    EXPECT_EQ(nav->heldPage(), first);
    EXPECT_GT(nav->children().indexOf(before), nav->children().indexOf(first)) << "drawn above the held page";

    // Replaced again before it was seen: the page on screen is still the one from before.
    auto *second = new HoldingPage;
    const RouteHandle secondRoute = nav->replaceStack(second);
    EXPECT_TRUE(firstRoute.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(before->isVisible());
    EXPECT_EQ(nav->heldPage(), second);

    nav->revealHeldPage(second);
    EXPECT_EQ(nav->heldPage(), nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(before->isVisible()) << "what stood over it goes";

    // A page that is ready at once is shown at once.
    auto *ready = new HoldingPage;
    ready->held = false;
    nav->push(ready);
    EXPECT_EQ(nav->heldPage(), nullptr);
    EXPECT_TRUE(ready->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST(Navigator, BackRequestAsksTheTopPage)
{
    // Each way a page can answer: a hook on its route, or the page itself implementing the interface.
    for (const bool viaRouteHook : {true, false}) {
        SCOPED_TRACE(viaRouteHook ? "route hook" : "page interface");
        RootFixture root;
        Navigator *nav = root.navigator;
        auto *page = new RefusingPage;
        const RouteHandle route = nav->push(page);
        int forfeitAsked = 0;
        bool allow = false;
        if (viaRouteHook) {
            route->setOnPopAttempt([&] {
                ++forfeitAsked;
                return allow;
            });
        }
        QSignalSpy changes(nav, &Navigator::routesChanged);

        EXPECT_EQ(nav->maybePop(), Navigator::PopAttempt::refused);
        EXPECT_EQ(viaRouteHook ? forfeitAsked : page->asked, 1);
        EXPECT_FALSE(route.isNull());
        EXPECT_EQ(nav->routeCount(), 2);
        EXPECT_EQ(changes.count(), 0);

        // A direct pop asks nobody.
        const RouteHandle other = nav->push(new QWidget);
        EXPECT_EQ(nav->maybePop(), Navigator::PopAttempt::popped);
        EXPECT_TRUE(other.isNull());

        allow = true;
        page->allow = true;
        EXPECT_EQ(nav->maybePop(), Navigator::PopAttempt::popped);
        EXPECT_TRUE(route.isNull());
        EXPECT_EQ(nav->maybePop(), Navigator::PopAttempt::nothingToPop);
    }
}

TEST(Navigator, BackRequestHookThatClosesItsOwnRoutePopsNothingElse)
{
    RootFixture root;
    Navigator *nav = root.navigator;
    const RouteHandle route = nav->push(new QWidget);
    route->setOnPopAttempt([&] {
        nav->removeRoute(route);
        return true;
    });
    EXPECT_EQ(nav->maybePop(), Navigator::PopAttempt::popped);
    EXPECT_EQ(nav->routeCount(), 1);
}

TEST(Navigator, EscapeOnARefusingPageReachesTheWindow)
{
    RootFixture root;
    Navigator *nav = root.navigator;
    auto *page = new RefusingPage;
    page->setFocusPolicy(Qt::StrongFocus);
    nav->push(page);
    page->setFocus();
    QCoreApplication::processEvents();
    KeyRecorder windowKeys;
    root.window.installEventFilter(&windowKeys);

    QTest::keyClick(page, Qt::Key_Escape);

    EXPECT_EQ(windowKeys.keys, QList<int>{Qt::Key_Escape});
    EXPECT_EQ(page->asked, 0);
    EXPECT_EQ(nav->routeCount(), 2);
}

// A window that closes in the instant of an answer, before the event loop ran: whoever waits on the route still
// hears the answer, or that none came, instead of waiting for good.
TEST(Navigator, AWaiterHearsTheCloseAlsoWhenTheNavigatorGoesFirst)
{
    struct Case {
        const char *name;
        std::function<void(Navigator *, Route *)> lastTouch;
        QVariant heard;
    };
    const QList<Case> cases = {
        {"answered", [](Navigator *nav, Route *route) { nav->removeRoute(route, true); }, QVariant(true)},
        {"put away", [](Navigator *nav, Route *) { nav->pop(); }, QVariant()},
        {"open", [](Navigator *, Route *) {}, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *window = new QWidget;
        auto *nav = new Navigator(window);
        nav->push(new QWidget);
        Route *route = nav->pushDialog(new QWidget, true);
        TaskProbe<QVariant> waiting(navigatorTestClosing(route));
        c.lastTouch(nav, route);
        delete window;
        QCoreApplication::processEvents();
        ASSERT_TRUE(waiting.done());
        EXPECT_EQ(waiting.value().value(), c.heard);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(Navigator, TransparentDialogGivesItsContentTheWholeNavigator)
{
    RootFixture root;
    Navigator *nav = root.navigator;
    root.pageButton->clearFocus(); // the dialog takes the focus, and with it the button's ring
    const QImage before = root.window.grab().toImage();
    auto *picker = new QWidget;
    picker->setAttribute(Qt::WA_NoSystemBackground);
    const RouteHandle route = nav->pushDialog(picker, true, Navigator::DialogBarrier::transparent);
    auto *view = qobject_cast<DialogRouteView *>(route->view());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasTransparentBarrier());
    EXPECT_EQ(picker->geometry(), nav->rect());
    // Nothing of the barrier is drawn: the page shows through unchanged.
    EXPECT_EQ(root.window.grab().toImage(), before);
    nav->resize(nav->size() + QSize(10, 10));
    EXPECT_EQ(picker->geometry(), nav->rect());
}

TEST(LoadingDialog, HideClosesItsOwnRouteNotTheOneOnTop)
{
    enum class Way { byHandle, byContext };
    for (Way way : {Way::byHandle, Way::byContext}) {
        SCOPED_TRACE(way == Way::byHandle ? "by handle" : "by context");
        RootFixture root;
        Navigator *nav = root.navigator;
        const RouteHandle loading = LoadingDialog::show(root.page);
        ASSERT_FALSE(loading.isNull());
        const RouteHandle later = nav->push(new QWidget);

        if (way == Way::byHandle)
            LoadingDialog::hide(root.page, loading);
        else
            LoadingDialog::hide(root.page);

        EXPECT_TRUE(loading.isNull());
        EXPECT_FALSE(later.isNull());
        EXPECT_EQ(nav->topRoute(), later.get());
        EXPECT_EQ(nav->routeCount(), 2);
        // Nothing left to hide: the page stays.
        if (way == Way::byHandle)
            LoadingDialog::hide(root.page, loading);
        else
            LoadingDialog::hide(root.page);
        EXPECT_EQ(nav->routeCount(), 2);
    }
}
