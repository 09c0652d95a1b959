/*
 * Opens the quit confirmation through the shared confirm-question modal and supplies only its
 * look: a red warning badge, the title, the forfeit warning, and Stay and Quit buttons in quiz
 * colours. The onQuit callback is passed unchanged to showConfirmQuestion, and nothing is kept
 * after the call returns.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_quit_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/modals/confirm_question.h"

void QuizQuitDialog::show(QWidget *context, std::function<void()> onQuit)
{
    ConfirmDialogLook look = ConfirmDialogLook::badged(
        {QStringLiteral("warning"), QuizPalette::warningRed(), 72, 0.12, 36}, QStringLiteral("Quit the Quiz?"),
        QStringLiteral("If you leave now, all your answers will be lost and your attempt will be forfeited. You cannot "
                       "retake the quiz this week."));
    look.objectName = QStringLiteral("quizQuitDialog");
    look.buttonNamePrefix = QStringLiteral("quizQuit");
    look.titleWeight = 800;
    look.messageColor = QuizPalette::grey();
    look.buttonSpacing = 12;
    look.buttonPadding = QMarginsF(16, 14, 16, 14);
    // Stay uses near-black text on light grey, and Quit uses the warning red on a pale red, so the
    // two choices differ by colour as well as label.
    look.cancel = {QStringLiteral("Stay"), QuizPalette::nearBlack(), AppColors::grey200(), std::nullopt};
    look.confirm = {QStringLiteral("Quit"), QuizPalette::warningRed(), AppColors::red50(), std::nullopt};
    showConfirmQuestion(context, look, std::move(onQuit));
}
