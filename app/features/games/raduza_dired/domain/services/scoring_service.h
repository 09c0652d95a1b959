#pragma once

// Points for one correct answer.
class ScoringService {
public:
    // 2 x multiplier (combo / 5 + 1, limited to 1..10) plus a reaction bonus (<= 1 s: 10, <= 2 s: 5,
    // <= 3.5 s: 2, else 0; a reaction time that is not a number earns none), doubled with double points.
    static int calculatePoints(int combo, bool isDoublePoints, double reactionTime);
};
