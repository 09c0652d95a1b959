#pragma once

#include "app/features/games/raduza_dired/domain/models/game_difficulty.h"
#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"

// How often blocks spawn and how long they fall, by difficulty and the run's own score.
class DifficultyConfig {
public:
    // base - score / divider, limited to the range between base and the minimum (either may be larger).
    static double getSpawnRate(GameDifficulty difficulty, int score, const NinjaGameConfig &config);
    // base - score / divider, never below the smaller of the minimum and base; no upper limit.
    static double getFallTime(GameDifficulty difficulty, int score, const NinjaGameConfig &config);
};
