#pragma once

// Raduza Dired tuning; the defaults are the game's built-in values and those of the stored tuning row.
struct NinjaGameConfig {
    double spawnRateEasy = 7.0;
    double spawnRateMedium = 4.0;
    double spawnRateHard = 3.0;
    // Score that shortens the spawn interval by one second.
    double spawnRateScaleDivider = 800.0;
    double minSpawnRate = 1.0;
    double fallTimeEasy = 9.0;
    double fallTimeMedium = 6.5;
    double fallTimeHard = 4.0;
    // Score that shortens the fall by one second.
    double fallTimeScaleDivider = 400.0;
    double minFallTime = 2.0;

    // The tuning built from the ten stored values (in the tuning table's column order). The values come
    // from the server, and one that is not finite or not above 0 would freeze the game (a divider of 0
    // makes the interval NaN, so no block ever falls): such a field keeps its default, with a warning.
    static NinjaGameConfig fromStored(double spawnRateEasy, double spawnRateMedium, double spawnRateHard,
                                      double spawnRateScaleDivider, double minSpawnRate, double fallTimeEasy,
                                      double fallTimeMedium, double fallTimeHard, double fallTimeScaleDivider,
                                      double minFallTime);

    bool operator==(const NinjaGameConfig &) const = default;
};
