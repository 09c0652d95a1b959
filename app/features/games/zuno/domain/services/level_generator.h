#pragma once

#include "app/features/games/zuno/domain/models/level.h"

#include <QString>

class RandomSource;

// Builds the puzzle levels from their ids. Nothing about a level is stored: the same section and number
// always give the same level, so every installation plays the same grids. The order of the draws below is
// part of that format; changing it changes every level.
class LevelGenerator {
public:
    // Level `n` (1 to 20) of `section` (1 to 5), drawn from a SeededRandom seeded with the level id.
    static Level generateLevel(int section, int n);
    // Same, drawing from `random` (tests pin the draw order through it).
    static Level generateLevel(int section, int n, RandomSource &random);

    static QString getHintForSection(int section);
};
