#include "app/features/games/vantrel_quiz/presentation/screens/quiz_quit_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_confirm_dialog.h"

void QuizQuitDialog::show(QWidget *context, std::function<void()> onQuit)
{
    QuizConfirmDialogContent content;
    content.objectName = QStringLiteral("quizQuitDialog");
    content.buttonNamePrefix = QStringLiteral("quizQuit");
    content.icon = QStringLiteral("warning");
    content.accent = QuizPalette::warningRed();
    content.badgeSize = 72;
    content.badgeOpacity = 0.12;
    content.iconSize = 36;
    content.title = QStringLiteral("Quit the Quiz?");
    content.titleWeight = 800;
    content.message = QStringLiteral("If you leave now, all your answers will be lost and your attempt will be "
                                     "forfeited. You cannot retake the quiz this week.");
    content.messageColor = QuizPalette::grey();
    content.buttonSpacing = 12;
    content.buttonPadding = QMarginsF(16, 14, 16, 14);
    content.cancel = {QStringLiteral("Stay"), QuizPalette::nearBlack(), AppColors::grey200(), std::nullopt};
    content.confirm = {QStringLiteral("Quit"), QuizPalette::warningRed(), AppColors::red50(), std::nullopt};
    showQuizConfirmDialog(context, content, std::move(onQuit));
}
