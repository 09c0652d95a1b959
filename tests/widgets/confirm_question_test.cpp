/*
 * Checks that a question shown through showConfirmQuestion calls exactly one of its two callbacks
 * exactly once, whichever way it ends: a tap on Quit, a tap on Cancel, or the modal being taken
 * away from outside. The request lists the title, the message, the two button labels, then the
 * quit callback and the stay callback.
 */
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/confirm_question.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "tests/support/widget_test_helpers.h"

#include <QCoreApplication>
#include <QVariantAnimation>

#include <gtest/gtest.h>

TEST(ConfirmQuestion, EveryWayOutRunsExactlyOneActionOnce)
{
    enum class Way { quit, cancel, takenAway };
    struct Case {
        const char *name;
        Way way;
        int quits;
        int stays;
    } cases[] = {{"quit", Way::quit, 1, 0}, {"cancel", Way::cancel, 0, 1}, {"taken away (a tap outside)", Way::takenAway, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(800, 600);
        activateForTest(&window);
        int quits = 0, stays = 0;
        ConfirmDialog *dialog =
            showConfirmQuestion(&window, {QStringLiteral("Forfeit Game?"), QStringLiteral("Sure?"), QStringLiteral("Cancel"),
                                          QStringLiteral("Quit"), [&] { ++quits; }, [&] { ++stays; }});
        ASSERT_TRUE(dialog);
        OverlayModal *modal = ContextExtensions::currentModal();
        ASSERT_TRUE(modal);
        // Moving the modal's entry animation to its end, then processing events, lets the card
        // settle in place before the button is clicked.
        modal->animation()->setCurrentTime(modal->animation()->totalDuration());
        QCoreApplication::processEvents();
        if (c.way == Way::takenAway) {
            // A modal taken away from outside counts as staying, as the case table expects.
            ContextExtensions::removeModal();
        } else {
            AppPressedContainer *button = c.way == Way::quit ? dialog->confirmButton() : dialog->cancelButton();
            clickInWindow(&window, button->mapTo(&window, button->rect().center()));
        }
        // Runs the pending deferred deletions, so a closed modal is really gone before
        // currentModal is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ContextExtensions::currentModal());
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(stays, c.stays);
    }
}
