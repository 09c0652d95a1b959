/*
 * Builds a tuning from ten stored numbers, passing each through checked against the same field of
 * a default-constructed config. A bad value therefore falls back on its own, and the valid ones in
 * the same call are kept.
 */
#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/number_format.h"

#include <cmath>

namespace {

// Accepts only finite values strictly above 0. NaN, infinities, 0 and negatives log a warning
// naming the field and return the fallback; for example, a stored spawnRateScaleDivider of 0
// yields 800.
double checked(const char *name, double stored, double fallback)
{
    if (std::isfinite(stored) && stored > 0)
        return stored;
    AppLogger::w(QStringLiteral("NinjaGameConfig: stored %1 is %2, using the default %3")
                     .arg(QLatin1String(name), NumberFormat::shortest(stored), NumberFormat::shortest(fallback)));
    return fallback;
}

} // namespace

NinjaGameConfig NinjaGameConfig::fromStored(double spawnRateEasy, double spawnRateMedium, double spawnRateHard,
                                            double spawnRateScaleDivider, double minSpawnRate, double fallTimeEasy,
                                            double fallTimeMedium, double fallTimeHard, double fallTimeScaleDivider,
                                            double minFallTime)
{
    // d holds the built-in values and is read only as the fallback source. Every field of c is
    // assigned below, so each result comes from checked.
    const NinjaGameConfig d;
    NinjaGameConfig c;
    c.spawnRateEasy = checked("spawnRateEasy", spawnRateEasy, d.spawnRateEasy);
    c.spawnRateMedium = checked("spawnRateMedium", spawnRateMedium, d.spawnRateMedium);
    c.spawnRateHard = checked("spawnRateHard", spawnRateHard, d.spawnRateHard);
    c.spawnRateScaleDivider = checked("spawnRateScaleDivider", spawnRateScaleDivider, d.spawnRateScaleDivider);
    c.minSpawnRate = checked("minSpawnRate", minSpawnRate, d.minSpawnRate);
    c.fallTimeEasy = checked("fallTimeEasy", fallTimeEasy, d.fallTimeEasy);
    c.fallTimeMedium = checked("fallTimeMedium", fallTimeMedium, d.fallTimeMedium);
    c.fallTimeHard = checked("fallTimeHard", fallTimeHard, d.fallTimeHard);
    c.fallTimeScaleDivider = checked("fallTimeScaleDivider", fallTimeScaleDivider, d.fallTimeScaleDivider);
    c.minFallTime = checked("minFallTime", minFallTime, d.minFallTime);
    return c;
}
