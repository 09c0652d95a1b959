/*
 * Shows the exit question as a standard confirm question retuned for this case (lighter title,
 * smaller message, tighter spacing, named buttons) and, on "Exit", closes the window through a
 * replaceable hook. The hook is one static shared by every call; while it is unset the context's
 * top-level window is closed directly.
 */
#include "app/shared/widgets/modals/exit_dialog.h"

#include "app/shared/widgets/modals/confirm_question.h"

#include <QPointer>
#include <QWidget>

namespace {
ExitDialog::CloseHook &closeHook()
{
    static ExitDialog::CloseHook hook;
    return hook;
}
void closeWindow(QWidget *context)
{
    if (closeHook()) {
        closeHook()(context);
        return;
    }
    if (context && context->window())
        context->window()->close();
}
} // namespace

void ExitDialog::setCloseHook(CloseHook hook) { closeHook() = std::move(hook); }
void ExitDialog::resetCloseHook() { closeHook() = nullptr; }

void ExitDialog::show(QWidget *context)
{
    ConfirmDialogLook look = ConfirmDialogLook::standard(QStringLiteral("Exit App?"),
                                                         QStringLiteral("Are you sure you want to close Vantrel Zuzu?"),
                                                         QStringLiteral("Cancel"), QStringLiteral("Exit"), false);
    look.buttonNamePrefix = QStringLiteral("exitDialog");
    look.titleWeight = 700;
    look.messageVariant = AppTextVariant::bodyMedium;
    look.spaceAtTop = 0;
    look.spaceAboveButtons = 32;
    look.buttonSpacing = 16;
    look.buttonPadding = QMarginsF(8, 16, 8, 16);
    // Guarded so that, if the context is deleted before "Exit" is tapped, closeWindow receives
    // null and, without a hook, closes nothing.
    QPointer<QWidget> ctx(context);
    showConfirmQuestion(context, look, [ctx] { closeWindow(ctx); });
}
