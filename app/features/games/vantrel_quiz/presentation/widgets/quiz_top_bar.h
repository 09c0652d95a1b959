#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

class AppLinearProgressBar;
class AppText;
class QuizTimerChip;

// What the quiz top bar shows: question number (from 1) of the count, seconds left with the low-time flag, and the
// progress (0 to 1).
struct QuizTopBarValues {
    int questionNumber = 1;
    int questionCount = 0;
    int secondsLeft = 0;
    bool lowTime = false;
    double progress = 0;
    bool operator==(const QuizTopBarValues &) const = default;
};

// "Question N of M" with the timer chip on its right and a green progress bar under them.
class QuizTopBar : public ScaledBox {
    Q_OBJECT
public:
    QuizTopBar(const QuizTopBarValues &values, bool tablet, QWidget *parent = nullptr);

    static QString counterText(int number, int count);

    void setValues(const QuizTopBarValues &values);
    void setTablet(bool tablet);
    const QuizTopBarValues &values() const { return m_values; }
    AppText *counter() const { return m_counter; }
    QuizTimerChip *timerChip() const { return m_chip; }
    AppLinearProgressBar *progressBar() const { return m_bar; }

private:
    QuizTopBarValues m_values;
    bool m_tablet;
    AppText *m_counter;
    QuizTimerChip *m_chip;
    AppLinearProgressBar *m_bar;
    void applySizes();
    AppLinearProgressBar *makeBar() const;
};
