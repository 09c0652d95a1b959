/*
 * Tests the modal kit on a RootFixture: the confirm dialog and alert awaited as coroutines, the
 * question cards, the exit and loading dialogs, and the snack bar queue. Coroutine results are
 * written through pointers into locals and read after processEvents, because the answer reaches
 * the waiting coroutine later than the tap that gave it. Questions take one of two paths.
 * showConfirmDialog pushes a dialog route onto the root navigator. showConfirmQuestion and
 * ExitDialog use the single modal slot that ContextExtensions reports.
 */
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/app_alert.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/confirm_question.h"
#include "app/shared/widgets/modals/dialog_route_view.h"
#include "app/shared/widgets/modals/exit_dialog.h"
#include "app/shared/widgets/modals/loading_dialog.h"
#include "tests/widgets/root_fixture.h"

#include <QAccessible>
#include <QSequentialAnimationGroup>

#include <gtest/gtest.h>

#include <optional>

namespace {
// Starts the confirm question and records its answer.
struct ConfirmRun {
    // Empty until the dialog's coroutine resumes; then true or false.
    std::optional<bool> answer;
    ConfirmRun(QWidget *context)
    {
        // The coroutine lambda is called at once and its task is not kept; it writes the answer
        // through the pointer when it resumes, so this object must outlive the dialog.
        [](QWidget *ctx, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await showConfirmDialog(ctx, QStringLiteral("Yes"), QStringLiteral("No"),
                                              QStringLiteral("Really?"), QStringLiteral("Sure"));
        }(context, &answer);
    }
};
// Null when the top route's view is not a DialogRouteView, or when its content is not a
// ConfirmDialog.
ConfirmDialog *topConfirm(Navigator *nav)
{
    auto *view = qobject_cast<DialogRouteView *>(nav->topRoute()->view());
    return view ? qobject_cast<ConfirmDialog *>(view->content()) : nullptr;
}
} // namespace

TEST(ConfirmDialog, YieldsTrueOnlyForConfirm)
{
    RootFixture root;
    enum Way { confirm, cancel, close, outside };
    // Each way out gets a new dialog on the same root; the route count falling back to 1 shows the
    // previous dialog was popped.
    for (Way way : {confirm, cancel, close, outside}) {
        ConfirmRun run(root.page);
        ConfirmDialog *dialog = topConfirm(root.navigator);
        ASSERT_NE(dialog, nullptr);
        // Cancel is the grey left button, confirm the red right one.
        EXPECT_LT(dialog->cancelButton()->x(), dialog->confirmButton()->x());
        // Fixed ARGB values for the fills of the two buttons.
        EXPECT_EQ(dialog->confirmButton()->color().rgba(), 0xFFFFCDD2u);
        EXPECT_EQ(dialog->cancelButton()->color().rgba(), 0xFFF5F5F5u);
        switch (way) {
        case confirm: dialog->confirmButton()->activate(); break;
        case cancel: dialog->cancelButton()->activate(); break;
        case close: dialog->closeButton()->activate(); break;
        // A click at the window's corner lands outside the card and counts as a refusal.
        case outside: clickInWindow(&root.window, QPoint(5, 5)); break;
        }
        // The answer arrives through the event loop, so it is only set after events are processed.
        QCoreApplication::processEvents();
        ASSERT_TRUE(run.answer.has_value()) << way;
        EXPECT_EQ(*run.answer, way == confirm) << way;
        EXPECT_EQ(root.navigator->routeCount(), 1);
    }
}

TEST(ConfirmDialog, BlocksPageBehind)
{
    RootFixture root;
    ConfirmRun run(root.page);
    clickInWindow(&root.window, root.pageButtonCentre()); // lands on the barrier: closes the dialog
    // The page's tap counter stays at zero because the barrier takes the click.
    EXPECT_EQ(root.pageTaps, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(run.answer, std::optional<bool>(false));
}

// Every question draws the same card, and a screen reader hears its corner button as "Close". The kit's own
// question stays a dialog route on the root navigator; the others live in the modal slot.
TEST(ConfirmDialog, EveryQuestionIsOneCardWithANamedCloseButtonOnItsOwnPath)
{
    enum class Path { route, slot };
    struct Case {
        const char *name;
        Path path;
        std::function<void(QWidget *, std::optional<ConfirmRun> &)> show;
    };
    const Case cases[] = {
        {"confirm dialog", Path::route, [](QWidget *ctx, std::optional<ConfirmRun> &run) { run.emplace(ctx); }},
        {"standard question", Path::slot,
         [](QWidget *ctx, std::optional<ConfirmRun> &) {
             showConfirmQuestion(ctx, {QStringLiteral("Forfeit Game?"), QStringLiteral("Sure?"), QStringLiteral("Cancel"),
                                       QStringLiteral("Quit"), {}, {}});
         }},
        {"badged question", Path::slot,
         [](QWidget *ctx, std::optional<ConfirmRun> &) {
             ConfirmDialogLook look = ConfirmDialogLook::badged({QStringLiteral("check"), QColor(Qt::green)},
                                                                QStringLiteral("Submit?"), QStringLiteral("Now?"));
             look.cancel = {QStringLiteral("Later"), QColor(Qt::black), QColor(Qt::gray), std::nullopt};
             look.confirm = {QStringLiteral("Submit"), QColor(Qt::white), QColor(Qt::green), std::nullopt};
             showConfirmQuestion(ctx, look, {});
         }},
        {"exit question", Path::slot, [](QWidget *ctx, std::optional<ConfirmRun> &) { ExitDialog::show(ctx); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ConfirmRun> run; // outlives the root, whose end answers the question
        RootFixture root;
        c.show(root.page, run);
        ConfirmDialog *card = nullptr;
        if (c.path == Path::route) {
            EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
            card = topConfirm(root.navigator);
        } else {
            EXPECT_EQ(root.navigator->routeCount(), 1);
            ASSERT_NE(ContextExtensions::currentModal(), nullptr);
            // On the slot path, the card is the modal's direct child.
            card = qobject_cast<ConfirmDialog *>(ContextExtensions::currentModal()->child());
        }
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->closeButton(), nullptr);
        // The corner button must expose the name Close through its accessible interface, whichever
        // path showed the card.
        QAccessibleInterface *close = QAccessible::queryAccessibleInterface(card->closeButton());
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Close"));
        EXPECT_LT(card->cancelButton()->x(), card->confirmButton()->x());
    }
}

TEST(ExitDialog, ExitClosesModalThenWindowCancelOnlyModal)
{
    RootFixture root;
    QStringList events;
    // Records, each time the close hook runs, whether a modal was still open at that moment, so
    // the order of closing the modal and the window can be checked.
    ExitDialog::setCloseHook([&](QWidget *) {
        events << (ContextExtensions::currentModal() ? QStringLiteral("close-with-modal") : QStringLiteral("close"));
    });
    ExitDialog::show(root.page);
    OverlayModal *modal = ContextExtensions::currentModal();
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->isDismissible());
    modal->child()->findChild<AppPressedContainer *>(QStringLiteral("exitDialogCancel"))->activate();
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
    // Cancel removes only the modal; the close hook never runs.
    EXPECT_TRUE(events.isEmpty());

    ExitDialog::show(root.page);
    ContextExtensions::currentModal()->child()->findChild<AppPressedContainer *>(QStringLiteral("exitDialogExit"))->activate();
    // Exit removes the modal first, so the hook runs once and sees no modal.
    EXPECT_EQ(events, QStringList{QStringLiteral("close")});
    // The hook is set through a static call, so it is reset here and later tests do not inherit
    // it.
    ExitDialog::resetCloseHook();
}

TEST(LoadingDialog, OutsideTapDoesNotCloseAndHideRespectsTheRoot)
{
    RootFixture root;
    LoadingDialog::hide(root.page); // a single route: nothing to close
    EXPECT_EQ(root.navigator->routeCount(), 1);
    Route *route = LoadingDialog::show(root.page);
    ASSERT_NE(route, nullptr);
    // A tap outside leaves the loading route active.
    clickInWindow(&root.window, QPoint(5, 5));
    EXPECT_TRUE(route->isActive());
    LoadingDialog::hide(nullptr); // the calling screen has gone
    // With a null context, hide leaves the loading route in place.
    EXPECT_EQ(root.navigator->routeCount(), 2);
    LoadingDialog::hide(root.page);
    EXPECT_EQ(root.navigator->routeCount(), 1);
}

TEST(AppAlert, ButtonClosesAndTheAwaitEnds)
{
    RootFixture root;
    bool done = false;
    [](QWidget *ctx, bool *out) -> QCoro::Task<void> {
        co_await AppAlert::show(ctx, QStringLiteral("OK"), QStringLiteral("Saved"), QStringLiteral("Done"));
        *out = true;
    }(root.page, &done);
    // The alert's button is found by object name anywhere under the navigator.
    auto *button = root.navigator->findChild<PressableWidget *>(QStringLiteral("appAlertButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(done);
    button->activate();
    QCoreApplication::processEvents();
    // The awaiting coroutine only resumes after the tap is processed through the event loop.
    EXPECT_TRUE(done);
}

TEST(SnackBars, ShownOneAfterAnotherAndWidthFollowsClass)
{
    RootFixture root;
    ContextExtensions::showErrorSnackBar(root.page, QStringLiteral("Failed"));
    ContextExtensions::showSnackBar(root.page, QStringLiteral("Second"), std::nullopt, std::chrono::seconds(2));
    SnackBarView *first = root.messenger->current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->message(), QStringLiteral("Failed"));
    EXPECT_EQ(first->backgroundColor().rgba(), 0xFFFF5252u);
    EXPECT_TRUE(first->isCentred());
    // A wide window gives a centred bar at a fixed width of 480.
    EXPECT_EQ(first->width(), 480);
    // The second message waits in the queue while the first is showing.
    EXPECT_EQ(root.messenger->queued(), 1);
    QSequentialAnimationGroup *life = root.messenger->currentAnimation();
    // A bar's life is its showing time plus an entry and an exit transition: 4000 ms for the error
    // bar, and the 2 s given for the second bar.
    EXPECT_EQ(life->duration(), 4000 + 2 * SnackBarMessenger::transitionMs);
    // Moving the first bar's animation to its end brings on the queued bar.
    life->setCurrentTime(life->duration());
    SnackBarView *second = root.messenger->current();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->message(), QStringLiteral("Second"));
    EXPECT_EQ(second->backgroundColor().rgba(), 0xFF212121u);
    EXPECT_EQ(root.messenger->currentAnimation()->duration(), 2000 + 2 * SnackBarMessenger::transitionMs);
    root.messenger->currentAnimation()->setCurrentTime(root.messenger->currentAnimation()->duration());
    // Once the last bar's life ends, nothing is shown.
    EXPECT_EQ(root.messenger->current(), nullptr);

    // 599 units wide: start-aligned and spanning the window less its margins.
    RootFixture narrow(QSize(509, 700)); // 509 px at 0.85 is 598.8 units
    ContextExtensions::showInfoSnackBar(narrow.page, QStringLiteral("Narrow"));
    SnackBarView *bar = narrow.messenger->current();
    EXPECT_FALSE(bar->isCentred());
    // The bar spans the window less 30 units of margin; at 0.85 that is qRound(25.5) = 26 pixels,
    // so 509 − 26 = 483.
    EXPECT_EQ(bar->width(), 509 - qRound(30 * 0.85));
    EXPECT_EQ(bar->backgroundColor().rgba(), 0xFF1A5FABu);
}

TEST(ConfirmDialog, NavigatorGoneYieldsFalse)
{
    // Waiters hear of a route through a queued connection; the questions must still end when the whole
    // navigator goes away under them, not wait for ever.
    std::optional<bool> answer;
    // Set only once the alert's await has ended.
    bool alertDone = false;
    {
        RootFixture root;
        [](QWidget *ctx, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await showConfirmDialog(ctx, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Really?"),
                                              QStringLiteral("Sure"));
        }(root.page, &answer);
        [](QWidget *ctx, bool *done) -> QCoro::Task<void> {
            co_await AppAlert::show(ctx, QStringLiteral("OK"), QStringLiteral("m"), QStringLiteral("t"));
            *done = true;
        }(root.page, &alertDone);
        // The root route plus the two pushed routes.
        ASSERT_EQ(root.navigator->routeCount(), 3);
    }
    // The root is gone by now; processing events lets the queued notices reach both waiting
    // coroutines, which must end with false and with the alert finished.
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_TRUE(alertDone);
}
