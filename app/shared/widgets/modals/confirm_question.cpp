/*
 * Turns a yes-or-no question into a ConfirmDialog placed in the application's single modal slot.
 * The first overload builds the standard look and hands off to the second, which wraps the
 * caller's callbacks: the dialog's answer callback handles the two buttons, and a handler on the
 * card's destroyed signal covers every other way the card goes away, skipping onCancel once a
 * button has answered.
 */
#include "app/shared/widgets/modals/confirm_question.h"

#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <memory>

ConfirmDialog *showConfirmQuestion(QWidget *context, ConfirmQuestion question)
{
    // The width class is asked of the context, where the question will be shown.
    const ConfirmDialogLook look =
        ConfirmDialogLook::standard(std::move(question.title), std::move(question.message), std::move(question.cancelLabel),
                                    std::move(question.confirmLabel), ResponsiveLayout::isTablet(context));
    return showConfirmQuestion(context, look, std::move(question.onConfirm), std::move(question.onCancel));
}

ConfirmDialog *showConfirmQuestion(QWidget *context, const ConfirmDialogLook &look, std::function<void()> onConfirm,
                                   std::function<void()> onCancel)
{
    // Shared by both lambdas, each holding a copy, so the flag outlives the dialog and the
    // destroyed handler can tell whether a button already answered.
    auto answered = std::make_shared<bool>(false);
    auto *dialog = new ConfirmDialog(
        look,
        [answered, onConfirm = std::move(onConfirm), onCancel](bool confirmed) {
            *answered = true;
            // The slot is cleared before the callback runs, so a callback that shows a new modal
            // is not closed by this removal.
            ContextExtensions::removeModal();
            if (confirmed && onConfirm)
                onConfirm();
            else if (!confirmed && onCancel)
                onCancel();
        },
        context);
    // Any other way out (a tap outside, the modal slot cleared) counts as "Cancel".
    QObject::connect(dialog, &QObject::destroyed, context, [answered, onCancel]() {
        // The context is the receiver, so Qt drops this connection if the context is destroyed
        // first.
        if (!*answered && onCancel)
            onCancel();
    });
    ContextExtensions::showModal(context, dialog, ModalAlignment::center, true);
    return dialog;
}
