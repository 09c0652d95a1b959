#include "app/features/games/zuno/domain/services/zuno_star_rule.h"

int ZunoStarRule::calculateStars(const QList<Block> &program, int maxBlocks)
{
    return calculateStars(static_cast<int>(program.size()), maxBlocks);
}

int ZunoStarRule::calculateStars(int topLevelBlocks, int maxBlocks)
{
    if (topLevelBlocks <= maxBlocks)
        return 3;
    // count <= 1.5 x limit, kept in integers so no rounding decides a boundary.
    if (2LL * topLevelBlocks <= 3LL * maxBlocks)
        return 2;
    return 1;
}
