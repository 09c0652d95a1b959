#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"

#include <cmath>

QString mathAnswerLabel(const QString &answer)
{
    if (answer.size() >= 2 && answer[0] == QLatin1Char('-') && answer[1].isDigit())
        return QChar(0x2212) + answer.mid(1);
    return answer;
}

int resultsAccuracy(const SessionStats &stats)
{
    if (stats.totalProblems < 1)
        return 0;
    return static_cast<int>(std::round(static_cast<double>(stats.correctCount) / stats.totalProblems * 100));
}
