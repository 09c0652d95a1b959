/*
 * Builds the quiz top bar: a row with the question counter, which takes the spare width, and the
 * timer chip at its right, above a progress bar. setValues pushes a new value set into the
 * counter, chip and bar. setTablet swaps in a new bar and reapplies sizes. applySizes holds the
 * phone and tablet sizes, so the constructor and setTablet use the same ones.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_top_bar.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_timer_chip.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/typography/app_text.h"

QuizTopBar::QuizTopBar(const QuizTopBarValues &values, bool tablet, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_values(values), m_tablet(tablet)
{
    setObjectName(QStringLiteral("quizTopBar"));
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    // Stretch factor 1 gives the counter all spare width, which keeps the chip at the right edge.
    m_counter = new AppText(counterText(values.questionNumber, values.questionCount), AppTextVariant::titleMedium);
    m_counter->setObjectName(QStringLiteral("quizQuestionCounter"));
    m_counter->setColor(QuizPalette::grey());
    m_counter->setFontWeight(600);
    row->box()->addWidget(m_counter, 1, Qt::AlignVCenter);
    m_chip = new QuizTimerChip(values.secondsLeft, values.lowTime, tablet);
    row->box()->addWidget(m_chip, 0, Qt::AlignVCenter);
    box()->addWidget(row);
    m_bar = makeBar();
    box()->addWidget(m_bar);
    applySizes();
}

QString QuizTopBar::counterText(int number, int count)
{
    return QStringLiteral("Question %1 of %2").arg(number).arg(count);
}

void QuizTopBar::setValues(const QuizTopBarValues &values)
{
    // Uses the defaulted whole-struct equality, so any changed field updates all three children.
    // The chip itself ignores values that have not changed.
    if (values == m_values)
        return;
    m_values = values;
    m_counter->setText(counterText(values.questionNumber, values.questionCount));
    m_chip->setSecondsLeft(values.secondsLeft);
    m_chip->setLowTime(values.lowTime);
    m_bar->setValue(values.progress);
}

void QuizTopBar::setTablet(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    // The bar's height is fixed when it is made: a change of class makes a new one.
    AppLinearProgressBar *old = m_bar;
    // makeBar reads m_tablet and m_values.progress, so m_tablet must be set first. replaceWidget
    // keeps the bar's place in the layout, and the old bar is deleted later rather than at once.
    m_bar = makeBar();
    box()->replaceWidget(old, m_bar);
    old->deleteLater();
    applySizes();
}

void QuizTopBar::applySizes()
{
    m_counter->setFontSize(m_tablet ? 22 : 16);
    m_chip->setTablet(m_tablet);
    box()->setDesignSpacing(m_tablet ? 16 : 12);
}

// The bar is 20 design units high on tablet and 15 on phone. It starts at the current progress.
AppLinearProgressBar *QuizTopBar::makeBar() const
{
    auto *bar = new AppLinearProgressBar(m_values.progress, QuizPalette::green(), m_tablet ? 20 : 15, QuizPalette::track());
    bar->setObjectName(QStringLiteral("quizProgressBar"));
    return bar;
}
