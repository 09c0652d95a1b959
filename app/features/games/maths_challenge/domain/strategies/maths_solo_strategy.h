#pragma once

#include "app/core/domain/strategies/game_mode_strategy.h"
#include "app/features/games/maths_challenge/domain/models/solo_action.h"
#include "app/features/games/maths_challenge/domain/models/solo_game_data.h"

// The rules of a solo practice run: ten problems, 10 points a right answer, 2 points a hint (at most three a
// problem). The controller owns clocks, storage and problem making, and feeds every change through here.
class MathsSoloStrategy final : public GameModeStrategy<SoloGameData, SoloAction> {
public:
    static constexpr int secondsPerProblem = 30;
    static constexpr int countdownStart = 3;
    static constexpr int pointsPerCorrect = 10;
    static constexpr int hintCost = 2;
    static constexpr int maxHints = 3;
    static constexpr int problemsPerRun = 10;
    static constexpr int maxTotalXp = 9'999'999;

    SoloGameData onAction(const SoloGameData &state, const SoloAction &action) const override;
    // Every call counts as one second; the elapsed time is not used.
    SoloGameData onTick(const SoloGameData &state, std::int64_t elapsedMs) const override;
};
