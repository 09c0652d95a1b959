#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_submit_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_confirm_dialog.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"

QWidget *QuizV2SubmitDialog::show(QWidget *context, std::function<void()> onConfirm)
{
    QuizConfirmDialogContent content;
    content.objectName = QStringLiteral("quizV2SubmitDialog");
    content.buttonNamePrefix = QStringLiteral("quizV2Submit_");
    content.icon = QStringLiteral("check");
    content.accent = QuizV2Palette::submitGreen();
    content.badgeSize = 64;
    content.badgeOpacity = 0.10;
    content.iconSize = 36;
    content.title = QStringLiteral("Submit Quiz?");
    content.titleWeight = 700;
    content.message = QStringLiteral("Are you sure you want to finish and submit your answers now?");
    content.messageColor = AppColors::grey600();
    content.buttonSpacing = 16;
    content.buttonPadding = QMarginsF(12, 16, 12, 16);
    content.cancel = {QStringLiteral("Keep Reviewing"), AppColors::grey900(), QuizV2Palette::keepReviewingFace(),
                      QuizV2Palette::keepReviewingEdge()};
    content.confirm = {QStringLiteral("Submit Now"), AppColors::white(), QuizV2Palette::submitGreen(),
                       QuizV2Palette::submitGreenEdge()};
    return showQuizConfirmDialog(context, content, std::move(onConfirm));
}
