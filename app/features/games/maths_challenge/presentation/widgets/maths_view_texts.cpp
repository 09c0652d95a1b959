/*
 * Turns maths challenge values into display and screen-reader strings: answer labels, their spoken
 * readings with the verdict, the accuracy percentage and the clock text. mathAnswerReading builds
 * on mathAnswerLabel.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"

#include <cmath>

QString mathAnswerLabel(const QString &answer)
{
    // A digit must follow the minus, so "-" alone or "-x" stays unchanged, while "-7" gets U+2212
    // before the 7.
    if (answer.size() >= 2 && answer[0] == QLatin1Char('-') && answer[1].isDigit())
        return QChar(0x2212) + answer.mid(1);
    return answer;
}

QString mathAnswerReading(const QString &answer, bool isSelected, std::optional<bool> isCorrect)
{
    const QString label = mathAnswerLabel(answer);
    if (!isCorrect)
        return label;
    if (isSelected)
        return *isCorrect ? label + QStringLiteral(", your answer, right") : label + QStringLiteral(", your answer, wrong");
    return *isCorrect ? label + QStringLiteral(", the right answer") : label;
}

int resultsAccuracy(const SessionStats &stats)
{
    if (stats.totalProblems < 1)
        return 0;
    // For example, 2 correct out of 3 is 66.67, which rounds to 67.
    return static_cast<int>(std::round(static_cast<double>(stats.correctCount) / stats.totalProblems * 100));
}

QString soloClockText(int timeRemaining)
{
    return QStringLiteral("0:%1").arg(qMax(0, timeRemaining), 2, 10, QLatin1Char('0'));
}
