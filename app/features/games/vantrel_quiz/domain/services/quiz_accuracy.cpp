/*
 * Rounds correct over total to a whole percentage; a non-positive total gives 0.
 */
#include "app/features/games/vantrel_quiz/domain/services/quiz_accuracy.h"

#include <cmath>

int quizAccuracyPercent(int correct, int total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(correct) * 100.0 / static_cast<double>(total)));
}
