/*
 * Scores one correct answer from the combo, the reaction time and the double-points flag.
 */
#include "app/features/games/raduza_dired/domain/services/scoring_service.h"

#include <algorithm>

int ScoringService::calculatePoints(int combo, bool isDoublePoints, double reactionTime)
{
    const int multiplier = std::clamp(combo / 5 + 1, 1, 10);
    int bonus = 0;
    // Comparisons with NaN are false, so NaN earns no bonus.
    if (reactionTime <= 1.0)
        bonus = 10;
    else if (reactionTime <= 2.0)
        bonus = 5;
    else if (reactionTime <= 3.5)
        bonus = 2;
    // For example, combo 12 and reaction 1.5 s give 2 × 3 + 5 = 11, or 22 with double points.
    const int points = 2 * multiplier + bonus;
    return isDoublePoints ? points * 2 : points;
}
