#include "app/shared/widgets/modals/confirm_question.h"

#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <memory>

ConfirmDialog *showConfirmQuestion(QWidget *context, ConfirmQuestion question)
{
    auto answered = std::make_shared<bool>(false);
    std::function<void()> onCancel = question.onCancel;
    auto *dialog = new ConfirmDialog(
        question.title, question.message, question.cancelLabel, question.confirmLabel,
        [answered, onConfirm = std::move(question.onConfirm), onCancel](bool confirmed) {
            *answered = true;
            ContextExtensions::removeModal();
            if (confirmed && onConfirm)
                onConfirm();
            else if (!confirmed && onCancel)
                onCancel();
        },
        context);
    // Any other way out (a tap outside, the modal slot cleared) counts as "Cancel".
    QObject::connect(dialog, &QObject::destroyed, context, [answered, onCancel]() {
        if (!*answered && onCancel)
            onCancel();
    });
    ContextExtensions::showModal(context, dialog, ModalAlignment::center, true);
    return dialog;
}
