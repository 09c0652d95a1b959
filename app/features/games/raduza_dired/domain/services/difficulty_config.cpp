/*
 * Derives the spawn interval and the fall time from the difficulty's base value, shortened
 * linearly by the run's score.
 */
#include "app/features/games/raduza_dired/domain/services/difficulty_config.h"

#include <algorithm>

double DifficultyConfig::getSpawnRate(GameDifficulty difficulty, int score, const NinjaGameConfig &config)
{
    const double base = difficulty == GameDifficulty::easy   ? config.spawnRateEasy
                        : difficulty == GameDifficulty::medium ? config.spawnRateMedium
                                                               : config.spawnRateHard;
    // Example with defaults, medium, score 1200: 4 - 1200/800 = 2.5 s, inside 1..4, so it is kept.
    // At score 4000 the value is -1, clamped to 1.
    const double value = base - static_cast<double>(score) / config.spawnRateScaleDivider;
    const double low = std::min(base, config.minSpawnRate);
    const double high = std::max(base, config.minSpawnRate);
    return std::clamp(value, low, high);
}

double DifficultyConfig::getFallTime(GameDifficulty difficulty, int score, const NinjaGameConfig &config)
{
    const double base = difficulty == GameDifficulty::easy   ? config.fallTimeEasy
                        : difficulty == GameDifficulty::medium ? config.fallTimeMedium
                                                               : config.fallTimeHard;
    const double value = base - static_cast<double>(score) / config.fallTimeScaleDivider;
    // Example, hard, score 1200: 4 - 1200/400 = 1, raised to min(2, 4) = 2 s.
    return std::max(value, std::min(config.minFallTime, base));
}
