/*
 * Checks the single modal slot reached through ContextExtensions: showing an OverlayModal over the
 * navigator, replacing it, removing it, and dismissing it by backdrop, Escape or a close button.
 * Each test builds a RootFixture, which gives a window, a navigator and a page whose button counts
 * taps in pageTaps. Each test reads the live modal back through currentModal(). The modal's 300 ms
 * QVariantAnimation is stepped with setCurrentTime instead of waiting on the event loop, so entry
 * and exit states can be read at exact times. ModalContainer's card width and AppLoadingCard's
 * size are checked alongside.
 */
#include "app/shared/widgets/modals/app_loading_card.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/widgets/root_fixture.h"

#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {
// The false flag means no close button, as CardWidthFollowsTheWindow checks through closeButton()
// returning null.
QWidget *card(const QString &text) { return new ModalContainer(new AppText(text, AppTextVariant::bodyMedium), false); }
}

TEST(ModalSlot, ShowReplaceAndRemove)
{
    RootFixture root;
    ContextExtensions::removeModal(); // nothing shown: nothing happens
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);

    ContextExtensions::showModal(root.page, card(QStringLiteral("first")));
    // A QPointer is used because replacing this modal may delete it; the check at the second show
    // accepts either deleted or hidden.
    QPointer<OverlayModal> first = ContextExtensions::currentModal();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), root.navigator);
    EXPECT_EQ(first->animation()->duration(), 300);
    // At time 0 the entry has not begun: fade is 0 and the content is drawn at 0.8 scale. Jumping
    // the animation to 300 ends the entry with fade 1.
    EXPECT_DOUBLE_EQ(first->fade(), 0);
    EXPECT_NEAR(first->contentScale(), 0.8, 1e-9);
    first->animation()->setCurrentTime(300);
    EXPECT_DOUBLE_EQ(first->fade(), 1);
    EXPECT_TRUE(first->child()->isVisible());

    // A second show does not wait for the first modal's exit; the slot is handed over at once.
    ContextExtensions::showModal(root.page, card(QStringLiteral("second")));
    OverlayModal *second = ContextExtensions::currentModal();
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(!first || !first->isVisible()); // the first went at once
    // The new modal starts its own entry rather than inheriting the finished state of the one it
    // replaced.
    EXPECT_EQ(second->animation()->state(), QAbstractAnimation::Running);

    // removeModal empties the slot immediately. `second` is a raw pointer that is still valid
    // here, so its visibility can be checked afterwards.
    ContextExtensions::removeModal();
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
    EXPECT_FALSE(second->isVisible());
}

TEST(ModalSlot, BarrierBlocksPointerAndDismissesWhenAllowed)
{
    RootFixture root;
    // The centre alignment with false makes this modal non-dismissible. A click aimed at the page
    // button must be swallowed by the barrier without closing the modal.
    ContextExtensions::showModal(root.page, card(QStringLiteral("stay")), ModalAlignment::center, false);
    OverlayModal *modal = ContextExtensions::currentModal();
    modal->animation()->setCurrentTime(300);
    clickInWindow(&root.window, root.pageButtonCentre());
    EXPECT_EQ(root.pageTaps, 0);
    EXPECT_EQ(ContextExtensions::currentModal(), modal); // not dismissible

    // With the default arguments the modal is dismissible. The click at (5, 5) lands on the
    // backdrop outside the centred card.
    ContextExtensions::showModal(root.page, card(QStringLiteral("go")));
    QPointer<OverlayModal> dismissible = ContextExtensions::currentModal();
    dismissible->animation()->setCurrentTime(300);
    clickInWindow(&root.window, QPoint(5, 5));
    EXPECT_TRUE(dismissible->isDismissing());
    EXPECT_EQ(root.pageTaps, 0);
    // The exit plays backwards over 300 ms, then the slot empties.
    dismissible->animation()->setCurrentTime(150);
    // Halfway through the backwards exit, at 150 ms, the modal still holds the slot; only reaching
    // 0 clears it.
    EXPECT_EQ(ContextExtensions::currentModal(), dismissible.data());
    dismissible->animation()->setCurrentTime(0);
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
}

TEST(ModalSlot, ShowDuringExitKeepsTheNewModal)
{
    RootFixture root;
    ContextExtensions::showModal(root.page, card(QStringLiteral("closing")));
    QPointer<OverlayModal> closing = ContextExtensions::currentModal();
    closing->animation()->setCurrentTime(300);
    // dismiss() starts the exit, and a new modal is shown before that exit finishes.
    closing->dismiss();
    ContextExtensions::showModal(root.page, card(QStringLiteral("new")));
    OverlayModal *fresh = ContextExtensions::currentModal();
    // Flushing deferred deletes runs the closing modal's deletion. Its teardown must not clear the
    // slot, which now belongs to `fresh`.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(ContextExtensions::currentModal(), fresh);
}

TEST(ModalSlot, KeyboardIsBlockedBehindAndEscapeDismisses)
{
    RootFixture root;
    // The page button holds focus first, so the test can see the modal pull focus away from it.
    root.pageButton->setFocus(Qt::TabFocusReason);
    ContextExtensions::showModal(root.page, card(QStringLiteral("keys")));
    OverlayModal *modal = ContextExtensions::currentModal();
    modal->animation()->setCurrentTime(300);
    EXPECT_FALSE(root.pageButton->hasFocus());
    // Keys sent at the page's button do not reach it.
    QTest::keyClick(root.pageButton, Qt::Key_Space);
    EXPECT_EQ(root.pageTaps, 0);
    // Tab does not leave the modal.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(root.pageButton->hasFocus());
    // Escape acts as a tap on the backdrop.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
    EXPECT_TRUE(modal->isDismissing());
}

TEST(ModalSlot, BottomContentSlidesUpAndSnapshotIsTaken)
{
    RootFixture root;
    // With bottomCenter alignment the content starts shifted down (slide above 0) at full scale,
    // unlike the centred 0.8 zoom. A non-null backdrop shows the snapshot was taken at show time.
    ContextExtensions::showModal(root.page, card(QStringLiteral("bottom")), ModalAlignment::bottomCenter);
    OverlayModal *modal = ContextExtensions::currentModal();
    EXPECT_FALSE(modal->backdrop().isNull());
    EXPECT_GT(modal->slide(), 0);
    EXPECT_DOUBLE_EQ(modal->contentScale(), 1.0);
    modal->animation()->setCurrentTime(300);
    EXPECT_DOUBLE_EQ(modal->slide(), 0);
    // At the end of the entry the card sits flush on the modal's lower edge. The expected value is
    // height minus 1 because QRect::bottom is inclusive.
    EXPECT_EQ(modal->child()->geometry().bottom(), modal->height() - 1);
}

TEST(ModalContainer, CardWidthFollowsTheWindow)
{
    RootFixture wide(QSize(1280, 720));
    // With the true flag the container builds a close button. At 1280×720 the card width settles
    // at 460.
    auto *c = new ModalContainer(new QWidget, true);
    wide.navigator->push(c);
    EXPECT_DOUBLE_EQ(c->cardWidth(), 460);
    // 400 units wide (below the smallest scale 400 px give 470 units; use a window of exactly 400 units).
    RootFixture narrow(QSize(340, 700));
    auto *n = new ModalContainer(new QWidget, false);
    narrow.navigator->push(n);
    // The expected value 0.85 × (340 / 0.85) works out to 340 within the tolerance, so on this
    // narrow window the card spans the window's full pixel width.
    EXPECT_NEAR(n->cardWidth(), 0.85 * (340 / 0.85), 1e-9);
    EXPECT_EQ(n->closeButton(), nullptr);
}

TEST(ModalContainer, CloseButtonWithoutOnCloseRemovesModal)
{
    RootFixture root;
    auto *container = new ModalContainer(new AppText(QStringLiteral("x"), AppTextVariant::bodyMedium), true);
    ContextExtensions::showModal(root.page, container);
    ContextExtensions::currentModal()->animation()->setCurrentTime(300);
    ASSERT_NE(container->closeButton(), nullptr);
    // No onClose handler is given, so activating the close button falls back to removing the
    // current modal.
    container->closeButton()->activate();
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
}

TEST(AppLoadingCard, ShowsMessageOnNarrowCard)
{
    AppLoadingCard loading(QStringLiteral("Saving..."));
    EXPECT_EQ(loading.message(), QStringLiteral("Saving..."));
    // The card's size hint is fixed at 240 wide, whatever the message length.
    EXPECT_EQ(loading.sizeHint().width(), 240);
}

TEST(ModalSlot, ModalOverDialogRouteTakesTheKeyboard)
{
    // A dialog route guards its navigator's keyboard; a modal shown above it must win, not trade the focus
    // back and forth with the dialog without end.
    RootFixture root;
    int dialogTaps = 0, modalTaps = 0;
    auto *dialogButton = new AppButton(QStringLiteral("dialog"), [&] { ++dialogTaps; });
    dialogButton->setFixedSize(200, 50);
    // The true flag on pushDialog gives the dialog route keyboard focus at once, as the next
    // assertion checks.
    root.navigator->pushDialog(dialogButton, true);
    ASSERT_TRUE(dialogButton->hasFocus());
    auto *modalButton = new AppButton(QStringLiteral("modal"), [&] { ++modalTaps; });
    ContextExtensions::showModal(root.page, new ModalContainer(modalButton, false));
    ContextExtensions::currentModal()->animation()->setCurrentTime(300);
    EXPECT_TRUE(modalButton->hasFocus());
    // Space goes to whatever holds focus, which must be the modal's button; that alone raises
    // modalTaps to 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(dialogButton, Qt::Key_Space); // aimed behind the modal: blocked
    EXPECT_EQ(modalTaps, 1);
    EXPECT_EQ(dialogTaps, 0);
}

TEST(ModalSlot, DismissDuringEntryPlaysBackFromWhereItStood)
{
    RootFixture root;
    ContextExtensions::showModal(root.page, card(QStringLiteral("early")));
    OverlayModal *modal = ContextExtensions::currentModal();
    // Dismissing at 60 ms, mid-entry, must reverse from 60 ms. Jumping to the fully shown 300 ms
    // first would make the fade snap.
    modal->animation()->setCurrentTime(60);
    const double fade = modal->fade();
    modal->dismiss();
    EXPECT_EQ(modal->animation()->currentTime(), 60);
    EXPECT_DOUBLE_EQ(modal->fade(), fade); // no jump to fully shown
    modal->animation()->setCurrentTime(0);
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
}
