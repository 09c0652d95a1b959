/*
 * Keeps the key beside each page handed to CrossFade, whose motion settings are fixed once in the
 * constructor.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_page_fade.h"

#include "app/core/theme/app_curves.h"

QuizPageFade::QuizPageFade(QWidget *parent)
    : CrossFade(Motion{durationMs, AppCurves::easeOutCubic(), AppCurves::cubic(0.55, 0.055, 0.675, 0.19), 0.04}, parent)
{
}

void QuizPageFade::setPage(const QString &key, QWidget *page)
{
    m_key = key;
    setChild(page);
}
