#pragma once

#include "app/features/games/zuno/domain/models/block.h"

#include <QList>

// Turns a win into 1 to 3 stars: the program's top-level block count against the level's block limit
// (blocks nested in an ifPathAhead do not count).
class ZunoStarRule {
public:
    static int calculateStars(const QList<Block> &program, int maxBlocks);
    static int calculateStars(int topLevelBlocks, int maxBlocks);
};
