/*
 * Tests the blurred backdrop behind modals and the barrier that hides the page while a dialog is
 * open. ModalBackdropStage puts a coloured patch on a page and opens a modal over it; the tests
 * repaint the patch and read the real screen to see the blur follow, compare the piecewise blur
 * with a fresh one, and count paints while nothing changes. The last test presses a page button
 * through accessibility while a modal slot or a dialog route is open, and again after it closes.
 */
#include "app/shared/widgets/modals/live_backdrop.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/paint_count.h"
#include "tests/support/rest_check.h"
#include "tests/widgets/root_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScreen>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A few turns of the event loop: the window paints what was marked dirty, then what those paints asked for.
void modalBackdropFrames()
{
    // Five rounds of sending posted events then processing, enough for a paint that schedules
    // further paints to finish.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Reads the pixels from the screen rather than re-rendering the widgets, so it shows the backdrop
// as it was actually painted.
QImage modalBackdropScreen(QWidget &window) { return window.screen()->grabWindow(window.winId()).toImage(); }

// A page of the fixture with a patch of colour that changes under the dialog, at the left, clear of the card.
struct ModalBackdropStage {
    RootFixture root;
    QWidget *patch;
    OverlayModal *modal = nullptr;

    // The patch is added and painted before the modal opens, so the backdrop's first blur already
    // holds red; the modal animation is set to 300 ms and frames run so the modal is fully painted
    // before any test reads pixels.
    ModalBackdropStage()
    {
        patch = new QWidget;
        patch->setFixedSize(120, 80);
        patch->setAutoFillBackground(true);
        paint(Qt::red);
        root.page->box()->addWidget(patch);
        modalBackdropFrames();
        ContextExtensions::showModal(root.page, new ModalContainer(new AppText(QStringLiteral("Over"), AppTextVariant::bodyMedium), false));
        modal = ContextExtensions::currentModal();
        modal->animation()->setCurrentTime(300);
        modalBackdropFrames();
    }
    void paint(QColor colour)
    {
        QPalette palette = patch->palette();
        palette.setColor(QPalette::Window, colour);
        patch->setPalette(palette);
    }
    // Centre of the patch in window coordinates, shifted by offset.
    QPoint atPatch(QPoint offset = {}) const { return patch->mapTo(&root.window, patch->rect().center()) + offset; }
};
} // namespace

TEST(ModalBackdrop, ShowsThePageBehindAsItChanges)
{
    ModalBackdropStage stage;
    // Just left of the patch, where only its blur reaches.
    const QPoint beside = stage.atPatch(QPoint(-stage.patch->width() / 2 - 6, 0));
    const QImage before = modalBackdropScreen(stage.root.window);
    const QColor centreBefore = before.pixelColor(stage.atPatch()), besideBefore = before.pixelColor(beside);
    EXPECT_GT(centreBefore.red(), centreBefore.blue());

    stage.paint(Qt::blue);
    modalBackdropFrames();
    const QImage after = modalBackdropScreen(stage.root.window);
    const QColor centreAfter = after.pixelColor(stage.atPatch()), besideAfter = after.pixelColor(beside);
    EXPECT_GT(centreAfter.blue(), centreAfter.red()) << centreAfter.name().toStdString();
    EXPECT_GT(besideAfter.blue(), besideBefore.blue()) << besideAfter.name().toStdString();
    EXPECT_LT(besideAfter.red(), besideBefore.red()) << besideAfter.name().toStdString();
    // What was blurred again, piece by piece, is what blurring the whole page anew gives.
    LiveBackdrop fresh(stage.modal, 5.0);
    fresh.refresh(stage.modal->rect());
    EXPECT_TRUE(fresh.picture() == stage.modal->backdrop());
}

TEST(ModalBackdrop, ADialogOverAPageAtRestPaintsNothing)
{
    ModalBackdropStage stage;
    PaintCount paints;
    stage.modal->installEventFilter(&paints);
    // The pixel count blurred so far; it must not grow while the page does not change.
    const qint64 blurred = stage.modal->liveBackdrop().blurredPixels();
    RestCheck rest(stage.root.window);
    // An empty string means the window has nothing left pending.
    EXPECT_EQ(rest.restlessness({}), QString());
    EXPECT_EQ(paints.paints, 0);
    EXPECT_EQ(stage.modal->liveBackdrop().blurredPixels(), blurred);

    // One change costs a few paints, then the dialog is at rest again.
    stage.paint(Qt::green);
    modalBackdropFrames();
    // The count grows only if the changed patch was blurred again.
    EXPECT_GT(stage.modal->liveBackdrop().blurredPixels(), blurred);
    const int afterChange = paints.paints;
    EXPECT_GT(afterChange, 0);
    // A further round of frames adds no paints once the change has been absorbed.
    modalBackdropFrames();
    EXPECT_EQ(paints.paints, afterChange);
}

TEST(ModalBarrierOnTheBus, NothingBehindAnOpenDialogIsPressed)
{
    // Each case opens the dialog one way and closes it the matching way, so the same checks run
    // for the modal slot and the dialog route.
    struct Case {
        const char *name;
        std::function<QWidget *(RootFixture &, QWidget *)> open; // shows `content` over the page
        std::function<void(RootFixture &)> close;
    };
    const Case cases[] = {
        {"modal slot",
         [](RootFixture &root, QWidget *content) {
             ContextExtensions::showModal(root.page, new ModalContainer(content, false));
             ContextExtensions::currentModal()->animation()->setCurrentTime(300);
             return static_cast<QWidget *>(ContextExtensions::currentModal());
         },
         [](RootFixture &) { ContextExtensions::removeModal(); }},
        {"dialog route",
         [](RootFixture &root, QWidget *content) {
             content->setFixedSize(200, 50);
             root.navigator->pushDialog(content, true);
             // A dialog route wraps the content, so its parent widget is the dialog that covers
             // the page.
             return content->parentWidget();
         },
         [](RootFixture &root) { root.navigator->pop(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RootFixture root;
        int dialogTaps = 0;
        auto *dialogButton = new AppButton(QStringLiteral("In the dialog"), [&] { ++dialogTaps; });
        c.open(root, dialogButton);
        QAccessibleInterface *behind = QAccessible::queryAccessibleInterface(root.pageButton);
        ASSERT_TRUE(behind && behind->actionInterface());
        // While covered, the page button offers no actions and reports itself invisible, so
        // pressing it below must not count a tap.
        EXPECT_TRUE(behind->actionInterface()->actionNames().isEmpty());
        EXPECT_TRUE(behind->state().invisible);
        behind->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(root.pageTaps, 0);
        // The dialog's own controls still answer.
        QAccessibleInterface *front = QAccessible::queryAccessibleInterface(dialogButton);
        ASSERT_TRUE(front && front->actionInterface());
        EXPECT_FALSE(front->state().invisible);
        front->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(dialogTaps, 1);

        c.close(root);
        // Runs pending deferred deletions so the closed dialog is really gone before the page
        // button is checked again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(behind->state().invisible);
        behind->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(root.pageTaps, 1);
    }
}
