/*
 * Fills the shared confirm question with the title, the message, the labels Resume and Forfeit and
 * the confirm action, then names the card it returns.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_forfeit_dialog.h"

#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/confirm_question.h"

void MathsForfeitDialog::show(QWidget *context, const QString &title, const QString &message, std::function<void()> onConfirm)
{
    ConfirmDialog *card = showConfirmQuestion(
        context, {title, message, QStringLiteral("Resume"), QStringLiteral("Forfeit"), std::move(onConfirm), {}});
    card->setObjectName(QStringLiteral("mathsForfeitDialog"));
}
