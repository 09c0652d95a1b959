#include "app/features/games/maths_challenge/presentation/widgets/maths_forfeit_dialog.h"

#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/navigator.h"

void MathsForfeitDialog::show(QWidget *context, const QString &title, const QString &message, std::function<void()> onConfirm)
{
    auto *card = new ConfirmDialog(
        title, message, QStringLiteral("Resume"), QStringLiteral("Forfeit"),
        [onConfirm = std::move(onConfirm)](bool forfeit) {
            ContextExtensions::removeModal();
            if (forfeit && onConfirm)
                onConfirm();
        },
        Navigator::of(context));
    card->setObjectName(QStringLiteral("mathsForfeitDialog"));
    card->cancelButton()->setAccessibleName(QStringLiteral("Resume"));
    card->confirmButton()->setAccessibleName(QStringLiteral("Forfeit"));
    ContextExtensions::showModal(context, card, ModalAlignment::center, true);
}
