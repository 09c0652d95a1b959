#pragma once

// Points for one correct answer.
class ScoringService {
public:
    // How long a power-up lasts, in seconds.
    static constexpr double kPowerUpSeconds = 5.0;
    // What a wrong answer takes (the score never goes below 0).
    static constexpr int kWrongPenalty = 2;
    // A bomb's bonus for each other block falling when it is answered.
    static constexpr int kBombBonusPerBlock = 30;

    // 2 x multiplier (combo / 5 + 1, limited to 1..10) plus a reaction bonus (<= 1 s: 10, <= 2 s: 5,
    // <= 3.5 s: 2, else 0; a reaction time that is not a number earns none), doubled with double points.
    static int calculatePoints(int combo, bool isDoublePoints, double reactionTime);
};
