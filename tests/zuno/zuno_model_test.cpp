/*
 * Checks the plain Zuno value types: how each copyWith keeps or replaces fields, that Position
 * works as a QSet key, and the fixed mappings from directions and enum values to angles, offsets
 * and names.
 */
#include "app/features/games/zuno/domain/models/avatar_state.h"
#include "app/features/games/zuno/domain/models/block.h"
#include "app/features/games/zuno/domain/models/direction.h"
#include "app/features/games/zuno/domain/models/zuno_progress_state.h"
#include "app/features/games/zuno/domain/models/zuno_state.h"

#include <gtest/gtest.h>

TEST(ZunoModelTest, CopyWithKeepsOrClearsAsEachRecordPromises)
{
    ZunoState won;
    won.level.id = 7;
    won.program = {Block{"1moveRight", BlockType::moveRight, {}}};
    won.resultMessage = QStringLiteral("Success!");
    won.stars = 2;
    won.elapsedSeconds = 12;

    // Any copy made without a result message has none; everything else left out is kept.
    const ZunoState edited = won.copyWith({.program = QList<Block>{}});
    // resultMessage is cleared by any copy that does not pass one, while stars, level and clock
    // carry over; editing the program drops the shown result but keeps the stars.
    EXPECT_FALSE(edited.resultMessage.has_value());
    EXPECT_EQ(edited.stars, 2);
    EXPECT_EQ(edited.level.id, 7);
    EXPECT_EQ(edited.elapsedSeconds, 12);
    EXPECT_TRUE(edited.program.isEmpty());

    const ZunoState failed = won.copyWith({.isRunning = false, .resultMessage = QStringLiteral("Crashed into a wall!")});
    EXPECT_EQ(failed.resultMessage, QStringLiteral("Crashed into a wall!"));
    EXPECT_EQ(failed.program, won.program);

    const AvatarState robot{2, 3, Direction::down, {Position{1, 1}}};
    // Only x and direction change; y and the set of collected stars stay.
    const AvatarState moved = robot.copyWith({.x = 4, .direction = Direction::left});
    EXPECT_EQ(moved, (AvatarState{4, 3, Direction::left, {Position{1, 1}}}));

    const Block parent{"5ifPathAhead", BlockType::ifPathAhead, {}};
    // The argument replaces the children; id and type are kept, and the original parent is left
    // without children.
    const Block withChild = parent.copyWith({Block{"6pickUp", BlockType::pickUp, {}}});
    EXPECT_EQ(withChild.id, parent.id);
    EXPECT_EQ(withChild.type, BlockType::ifPathAhead);
    EXPECT_EQ(withChild.children.size(), 1);
    EXPECT_TRUE(parent.children.isEmpty());

    const ZunoProgressState progress;
    // A fresh progress state equals {1, {}, 0}, and copyWith changes only the highest unlocked
    // section.
    EXPECT_EQ(progress, (ZunoProgressState{1, {}, 0}));
    EXPECT_EQ(progress.copyWith({.highestUnlockedSection = 3}), (ZunoProgressState{3, {}, 0}));
}

TEST(ZunoModelTest, PositionsAreValuesInSets)
{
    constexpr Position origin{};
    // The duplicate origin collapses, leaving two entries.
    QSet<Position> set{Position{0, 0}, Position{0, 0}, Position{2, 1}};
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(set.contains(origin));
    EXPECT_FALSE(set.contains(Position{1, 2}));
    // The hash XORs the coordinate hashes, so {3,5} and {5,3} share a hash and set lookups rely on
    // equality to tell them apart.
    EXPECT_EQ(qHash(Position{3, 5}), qHash(3) ^ qHash(5));
}

TEST(ZunoModelTest, DirectionsAndNames)
{
    EXPECT_EQ(directionAngle(Direction::right), 0);
    // Angles go clockwise on screen because y grows downwards: up is -1 in y, and down is 90
    // degrees.
    EXPECT_EQ(directionAngle(Direction::down), 90);
    EXPECT_EQ(directionAngle(Direction::left), 180);
    EXPECT_EQ(directionAngle(Direction::up), 270);
    EXPECT_EQ(directionDy(Direction::up), -1);
    EXPECT_EQ(directionDx(Direction::left), -1);
    EXPECT_EQ(blockTypeName(BlockType::moveForward), QStringLiteral("moveForward"));
    EXPECT_EQ(blockTypeName(BlockType::ifPathAhead), QStringLiteral("ifPathAhead"));
    EXPECT_EQ(blockTypeIndex(BlockType::pickUp), 9);
    EXPECT_EQ(tileTypeName(TileType::gap), QStringLiteral("gap"));
    EXPECT_EQ(directionName(Direction::up), QStringLiteral("up"));
}
