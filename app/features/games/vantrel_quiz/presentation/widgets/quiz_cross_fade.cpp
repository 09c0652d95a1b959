/*
 * Builds the quiz cross-fade from fixed timing and curves, installing any given child at once.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_cross_fade.h"

#include "app/core/theme/app_curves.h"

QuizCrossFade::QuizCrossFade(QWidget *child, QWidget *parent)
    : CrossFade(Motion{durationMs, AppCurves::easeOut(), AppCurves::easeIn(), 0}, parent)
{
    if (child)
        setChild(child);
}
