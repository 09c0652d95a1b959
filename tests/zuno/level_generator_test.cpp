#include "app/core/domain/seeded_random.h"
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/domain/services/level_generator.h"
#include "app/features/games/zuno/domain/services/zuno_interpreter.h"
#include "app/features/games/zuno/domain/services/zuno_star_rule.h"
#include "tests/support/scripted_random.h"
#include "tests/support/zuno_level_solver.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

const QList<BlockType> kBasicPalette = {BlockType::moveForward, BlockType::moveRight, BlockType::moveLeft,
                                        BlockType::moveDown};

QList<BlockType> paletteOf(int section)
{
    QList<BlockType> palette = kBasicPalette;
    if (section >= 2)
        palette << BlockType::pickUp;
    if (section >= 3)
        palette << BlockType::jumpUp << BlockType::jumpDown << BlockType::jumpLeft << BlockType::jumpRight;
    if (section >= 4)
        palette << BlockType::ifPathAhead;
    return palette;
}

int countTiles(const Level &level, TileType type)
{
    int count = 0;
    for (const auto &row : level.grid)
        count += static_cast<int>(row.count(type));
    return count;
}

bool passable(const Level &level, int x, int y)
{
    if (x < 0 || y < 0 || x >= level.width() || y >= level.height())
        return false;
    const TileType tile = level.grid[y][x];
    return tile != TileType::wall && tile != TileType::gap;
}

} // namespace

// The draws and their order are the level format. This script walks one section-3 level of 5 rows and
// 6 columns through every step, with values on both sides of each threshold.
TEST(LevelGeneratorTest, DrawsFollowTheLevelFormatInOrder)
{
    ScriptedRandom random;
    random.i(3, 0).i(3, 1); // rows 5, then cols 6
    // Path: right, down, right x4 (both coordinates below the goal's), then down x3 without draws.
    random.i(2, 0).i(2, 1).i(2, 0).i(2, 0).i(2, 0).i(2, 0);
    // Walls: the 20 off-path cells in row-major order.
    const QList<double> walls = {
        0.29, 0.9, 0.9, 0.9, // row 0: x = 2..5, (2,0) becomes a wall
        0.3,                 // row 1: x = 0, exactly 0.3 is not a wall
        0.9, 0.9, 0.9, 0.9, 0.9, // row 2
        0.9, 0.9, 0.9, 0.1, 0.9, // row 3: (3,3) becomes a wall
        0.9, 0.9, 0.9, 0.9, 0.9, // row 4
    };
    for (double value : walls)
        random.d(value);
    // Stars: at most 2; path cells 1, 2, 3 drawn, then the set is full and no further draw is made.
    random.i(3, 1).d(0.5).d(0.1).d(0.2);
    // Pits: (2,1) is skipped (a star), (3,1) stays, (4,1) becomes a pit and skips ahead by 3, (5,3) stays at 0.5.
    random.d(0.7).d(0.49).d(0.5);

    const Level level = LevelGenerator::generateLevel(3, 7, random);

    EXPECT_EQ(random.remaining(), 0);
    QStringList expectedCalls = {"int(3)", "int(3)"};
    for (int k = 0; k < 6; ++k)
        expectedCalls << "int(2)";
    for (int k = 0; k < 20; ++k)
        expectedCalls << "double";
    expectedCalls << "int(3)";
    for (int k = 0; k < 6; ++k)
        expectedCalls << "double";
    EXPECT_EQ(random.calls(), expectedCalls);

    EXPECT_EQ(level.id, 47);
    EXPECT_EQ(gridToText(level.grid), QStringLiteral("S.#...\n"
                                                     ".**.o.\n"
                                                     "......\n"
                                                     "...#..\n"
                                                     ".....G\n"));
    EXPECT_EQ(level.maxBlocks, 15); // path of 10 cells + 5
    EXPECT_EQ(level.availableBlocks, paletteOf(3));
    EXPECT_EQ(level.hint, QStringLiteral("Watch your step! Use jump blocks to leap over the dark pits."));
}

TEST(LevelGeneratorTest, SectionOneDrawsNoStarsAndSectionTwoNoPits)
{
    // 5 x 5, all path steps to the right first: 4 path draws, 16 wall draws, nothing else in section 1.
    ScriptedRandom first;
    first.i(3, 0).i(3, 0).i(2, 0).i(2, 0).i(2, 0).i(2, 0);
    for (int k = 0; k < 16; ++k)
        first.d(0.99);
    const Level basic = LevelGenerator::generateLevel(1, 1, first);
    EXPECT_EQ(first.remaining(), 0);
    EXPECT_EQ(basic.maxBlocks, 14);
    EXPECT_EQ(gridToText(basic.grid), QStringLiteral("S....\n.....\n.....\n.....\n....G\n"));

    // Section 2 adds the star draws (all 7 inner path cells when no star falls) and no pit draw.
    ScriptedRandom second;
    second.i(3, 2).i(3, 2);
    for (int k = 0; k < 6; ++k)
        second.i(2, 1); // down the left edge, then right along the bottom
    for (int k = 0; k < 36; ++k)
        second.d(0.0); // every off-path cell is a wall
    second.i(3, 2);
    for (int k = 0; k < 11; ++k)
        second.d(0.3);
    const Level coins = LevelGenerator::generateLevel(2, 20, second);
    EXPECT_EQ(second.remaining(), 0);
    EXPECT_EQ(coins.id, 40);
    EXPECT_EQ(coins.maxBlocks, 18);
    EXPECT_EQ(gridToText(coins.grid), QStringLiteral("S######\n.######\n.######\n.######\n.######\n.######\n......G\n"));
}

TEST(LevelGeneratorTest, HintsBySection)
{
    EXPECT_EQ(LevelGenerator::getHintForSection(1), QStringLiteral("Navigate around the walls to reach the flag!"));
    EXPECT_EQ(LevelGenerator::getHintForSection(2),
              QStringLiteral("Don't forget to use the ✋ block to pick up stars along the way!"));
    EXPECT_EQ(LevelGenerator::getHintForSection(4),
              QStringLiteral("Use the \"If Path Ahead\" block to make smart routing decisions."));
    EXPECT_EQ(LevelGenerator::getHintForSection(5), QStringLiteral("The ultimate test! Combine everything you have learned."));
    EXPECT_EQ(LevelGenerator::getHintForSection(0), QStringLiteral("Good luck!"));
    EXPECT_EQ(LevelGenerator::getHintForSection(6), QStringLiteral("Good luck!"));
}

TEST(LevelGeneratorTest, LevelsAreSeededByTheirId)
{
    for (auto [section, n] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{5, 20}}) {
        const int id = (section - 1) * 20 + n;
        SeededRandom random(id);
        EXPECT_EQ(LevelGenerator::generateLevel(section, n, random), LevelGenerator::generateLevel(section, n)) << id;
        EXPECT_EQ(LevelGenerator::generateLevel(section, n), LevelGenerator::generateLevel(section, n)) << id;
    }
}

TEST(LevelDataTest, FiveSectionsOfTwentyLevelsKeepTheirInvariants)
{
    const auto &sections = LevelData::sections();
    ASSERT_EQ(sections.size(), 5);
    const QStringList names = {"The Basics", "Coin Collector", "Obstacle Course", "Logic & Conditions",
                               "The Master Coder"};
    for (int s = 0; s < 5; ++s) {
        const ZunoSection &section = sections[s];
        const int sectionId = s + 1;
        EXPECT_EQ(section.id, sectionId);
        EXPECT_EQ(section.name, names[s]);
        ASSERT_EQ(section.levels.size(), 20);
        for (int n = 1; n <= 20; ++n) {
            const Level &level = section.levels[n - 1];
            SCOPED_TRACE(canonicalLevelText(level).toStdString());
            EXPECT_EQ(level.id, s * 20 + n);
            ASSERT_GE(level.height(), 5);
            ASSERT_LE(level.height(), 7);
            ASSERT_GE(level.width(), 5);
            ASSERT_LE(level.width(), 7);
            for (const auto &row : level.grid)
                ASSERT_EQ(row.size(), level.width());
            EXPECT_EQ(level.grid[0][0], TileType::start);
            EXPECT_EQ(level.grid[level.height() - 1][level.width() - 1], TileType::goal);
            EXPECT_EQ(countTiles(level, TileType::start), 1);
            EXPECT_EQ(countTiles(level, TileType::goal), 1);
            EXPECT_EQ(level.maxBlocks, level.width() + level.height() - 1 + 5);
            EXPECT_EQ(level.availableBlocks, paletteOf(sectionId));
            EXPECT_EQ(level.hint, LevelGenerator::getHintForSection(sectionId));

            const int stars = countTiles(level, TileType::coin);
            const int pits = countTiles(level, TileType::gap);
            EXPECT_LE(stars, sectionId >= 2 ? 3 : 0);
            if (sectionId < 3) {
                EXPECT_EQ(pits, 0);
            }
            // A pit lies in a straight run: passable cells on both sides in one line.
            for (int y = 0; y < level.height(); ++y) {
                for (int x = 0; x < level.width(); ++x) {
                    if (level.grid[y][x] != TileType::gap)
                        continue;
                    EXPECT_TRUE((passable(level, x - 1, y) && passable(level, x + 1, y)) ||
                                (passable(level, x, y - 1) && passable(level, x, y + 1)))
                        << "pit at " << x << "," << y;
                }
            }
        }
    }
    // Sections 3 to 5 do produce pits and stars somewhere, so the checks above are not vacuous.
    int pits = 0;
    int stars = 0;
    for (const Level &level : LevelData::levels()) {
        pits += countTiles(level, TileType::gap);
        stars += countTiles(level, TileType::coin);
    }
    EXPECT_GT(pits, 0);
    EXPECT_GT(stars, 0);
    EXPECT_EQ(sections[4].levels[0].availableBlocks.size(), 10);
}

TEST(LevelDataTest, LevelsListsAllHundredInIdOrder)
{
    const QList<Level> levels = LevelData::levels();
    ASSERT_EQ(levels.size(), 100);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(levels[k].id, k + 1);
    EXPECT_EQ(&LevelData::sections(), &LevelData::sections());
}

// Every level can be won within its block limit: a breadth-first search over moves, jumps and pick-ups finds
// a shortest program, and the interpreter accepts it with full stars.
TEST(LevelDataTest, EveryLevelIsSolvableWithinItsBlockLimit)
{
    for (const Level &level : LevelData::levels()) {
        SCOPED_TRACE(canonicalLevelText(level).toStdString());
        const auto found = findWinningProgram(level);
        ASSERT_TRUE(found.has_value());
        EXPECT_LE(found->size(), level.maxBlocks);
        const RunRecord run = runOnFakeTime(level.grid, *found);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.results, QStringList{ZunoInterpreter::kVictory});
        EXPECT_EQ(ZunoStarRule::calculateStars(*found, level.maxBlocks), 3);
    }
}

// Level generation is a permanent format: this digest over the canonical text of all 100 levels changes only
// with a deliberate change of the format (it was cross-checked against an independent implementation).
TEST(LevelDataTest, GoldenDigestOfAllLevels)
{
    QByteArray text;
    for (const Level &level : LevelData::levels())
        text += canonicalLevelText(level).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(digest.toStdString(), "b1b7bba15742118b909c41f29781bb5fb692e4328689e11d2ab50abc5f720798")
        << text.constData();

    // Level 1 in full, so a broken format shows where it starts to differ.
    EXPECT_EQ(canonicalLevelText(LevelData::levels().first()).toStdString(), "level 1\n"
                                                                             "size 6x7\n"
                                                                             "maxBlocks 17\n"
                                                                             "blocks moveForward,moveRight,moveLeft,moveDown\n"
                                                                             "hint Navigate around the walls to reach the flag!\n"
                                                                             "S....#\n"
                                                                             "...##.\n"
                                                                             "......\n"
                                                                             "..#...\n"
                                                                             "..#...\n"
                                                                             "..##..\n"
                                                                             "..##.G\n");
}
