/*
 * Builds a level deterministically from its section and number: it sizes a grid, walks a random
 * right-and-down route from the top-left start to the bottom-right goal, and puts walls only off
 * that route. From sections 2 and 3 on, it also puts stars and pits only on the route. All draws
 * come from one source in a fixed order: size, route turns, walls, stars, pits. The route's length
 * sets the block limit, and the section sets the palette and the hint.
 */
#include "app/features/games/zuno/domain/services/level_generator.h"

#include "app/core/domain/seeded_random.h"
#include "app/features/games/zuno/domain/models/position.h"

#include <QList>
#include <QSet>

namespace {

constexpr double kWallChance = 0.3;
constexpr double kStarChance = 0.3;
constexpr double kPitChance = 0.5;

} // namespace

Level LevelGenerator::generateLevel(int section, int n)
{
    // Ids run on across sections: section 2, level 3 gives (2 - 1) * 20 + 3 = 23, which is also
    // the seed.
    const int id = (section - 1) * 20 + n;
    SeededRandom random(id);
    return generateLevel(section, n, random);
}

Level LevelGenerator::generateLevel(int section, int n, RandomSource &random)
{
    const int id = (section - 1) * 20 + n;
    const int rows = 5 + static_cast<int>(random.nextInt(3));
    const int cols = 5 + static_cast<int>(random.nextInt(3));
    const Position start{0, 0};
    const Position goal{cols - 1, rows - 1};

    // A monotone walk from the start to the goal; it becomes the guaranteed route, so nothing blocks it.
    QList<Position> path{start};
    QSet<Position> pathSet{start};
    Position current = start;
    while (current != goal) {
        // A turn is drawn only while both coordinates are short of the goal; after that the rest
        // is forced and draws nothing, so every route has rows + cols - 1 cells.
        if (current.x < goal.x && current.y < goal.y) {
            if (random.nextInt(2) == 0)
                ++current.x;
            else
                ++current.y;
        } else if (current.x < goal.x) {
            ++current.x;
        } else {
            ++current.y;
        }
        path.append(current);
        pathSet.insert(current);
    }

    QSet<Position> walls;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const Position cell{x, y};
            if (pathSet.contains(cell))
                continue;
            if (random.nextDouble() < kWallChance)
                walls.insert(cell);
        }
    }

    // Stars lie on the path between start and goal.
    QSet<Position> stars;
    if (section >= 2) {
        const int maxStars = static_cast<int>(random.nextInt(3)) + 1;
        // Only interior route cells are candidates, so start and goal never hold a star; the draws
        // stop once maxStars stars are placed.
        for (qsizetype i = 1; i <= path.size() - 2; ++i) {
            if (stars.size() >= maxStars)
                break;
            if (random.nextDouble() < kStarChance)
                stars.insert(path[i]);
        }
    }

    // A pit sits in the middle of three path cells in one line, so a jump from the first lands on the third.
    QSet<Position> pits;
    if (section >= 3) {
        qsizetype i = 0;
        while (i < path.size() - 2) {
            const Position a = path[i];
            const Position b = path[i + 1];
            const Position c = path[i + 2];
            // A pit needs a, b and c in one line so that a jump from a lands on c; b is never
            // start or goal, as its index lies between 1 and size - 2.
            const bool straight = (a.y == b.y && b.y == c.y) || (a.x == b.x && b.x == c.x);
            if (straight && !stars.contains(b)) {
                if (random.nextDouble() < kPitChance) {
                    pits.insert(b);
                    // Skipping to i + 3 puts the next possible pit at least three route cells
                    // further on, which keeps c a landing cell.
                    i += 3;
                } else {
                    i += 1;
                }
            } else {
                i += 1;
            }
        }
    }

    QList<BlockType> palette{BlockType::moveForward, BlockType::moveRight, BlockType::moveLeft, BlockType::moveDown};
    if (section >= 2)
        palette.append(BlockType::pickUp);
    if (section >= 3)
        palette.append({BlockType::jumpUp, BlockType::jumpDown, BlockType::jumpLeft, BlockType::jumpRight});
    if (section >= 4)
        palette.append(BlockType::ifPathAhead);

    TileGrid grid;
    grid.reserve(rows);
    for (int y = 0; y < rows; ++y) {
        QList<TileType> row;
        row.reserve(cols);
        for (int x = 0; x < cols; ++x) {
            const Position cell{x, y};
            // This order settles overlaps: start and goal beat everything, and walls never share a
            // cell with pits or stars, which lie on the route.
            if (cell == start)
                row.append(TileType::start);
            else if (cell == goal)
                row.append(TileType::goal);
            else if (pits.contains(cell))
                row.append(TileType::gap);
            else if (walls.contains(cell))
                row.append(TileType::wall);
            else if (stars.contains(cell))
                row.append(TileType::coin);
            else
                row.append(TileType::empty);
        }
        grid.append(row);
    }

    // The limit is the route's cell count plus five: a 5 x 5 grid has a 9-cell route, so it allows
    // 14 top-level blocks.
    return Level{id, grid, static_cast<int>(path.size()) + 5, palette, getHintForSection(section)};
}

QString LevelGenerator::getHintForSection(int section)
{
    switch (section) {
    case 1: return QStringLiteral("Navigate around the walls to reach the flag!");
    case 2: return QStringLiteral("Don't forget to use the ✋ block to pick up stars along the way!");
    case 3: return QStringLiteral("Watch your step! Use jump blocks to leap over the dark pits.");
    case 4: return QStringLiteral("Use the \"If Path Ahead\" block to make smart routing decisions.");
    case 5: return QStringLiteral("The ultimate test! Combine everything you have learned.");
    default: return QStringLiteral("Good luck!");
    }
}
