/*
 * Fills in the look of the quiz's submit confirmation on top of the shared badged confirm dialog
 * and hands it, with the confirm action, to showConfirmQuestion, which puts it on screen and
 * returns its card.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_submit_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/confirm_question.h"

QWidget *QuizV2SubmitDialog::show(QWidget *context, std::function<void()> onConfirm)
{
    ConfirmDialogLook look = ConfirmDialogLook::badged(
        {QStringLiteral("check"), QuizV2Palette::submitGreen(), 64, 0.10, 36}, QStringLiteral("Submit Quiz?"),
        QStringLiteral("Are you sure you want to finish and submit your answers now?"));
    look.objectName = QStringLiteral("quizV2SubmitDialog");
    // Both buttons take their object names from this prefix, so anything that looks the buttons up
    // by name depends on it.
    look.buttonNamePrefix = QStringLiteral("quizV2Submit_");
    look.messageColor = AppColors::grey600();
    look.buttonSpacing = 16;
    look.buttonPadding = QMarginsF(12, 16, 12, 16);
    look.cancel = {QStringLiteral("Keep Reviewing"), AppColors::grey900(), QuizV2Palette::keepReviewingFace(),
                   QuizV2Palette::keepReviewingEdge()};
    look.confirm = {QStringLiteral("Submit Now"), AppColors::white(), QuizV2Palette::submitGreen(),
                    QuizV2Palette::submitGreenEdge()};
    // The confirm action is moved along untouched; the card that comes back is whatever
    // showConfirmQuestion returns.
    return showConfirmQuestion(context, look, std::move(onConfirm));
}
