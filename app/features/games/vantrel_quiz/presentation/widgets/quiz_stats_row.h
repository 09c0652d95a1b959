#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

class AppText;

// Three equal tiles: correct answers of the questions, accuracy and time taken.
class QuizStatsRow : public ScaledBox {
    Q_OBJECT
public:
    QuizStatsRow(int correct, int questionCount, int accuracy, int secondsTaken, bool tablet, QWidget *parent = nullptr);

    // Whole minutes and the remaining seconds without leading zeros: 185 → "3m 5s".
    static QString timeText(int seconds);

    // The tiles' values in order: correct, accuracy, time taken.
    QStringList values() const;

private:
    QList<AppText *> m_values;
};
