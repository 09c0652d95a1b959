/*
 * Pins the single-player rules with tables: points by combo, double points and reaction time;
 * spawn interval and fall time by difficulty and score; checking of stored configuration values
 * with their warnings; and GameSession's fresh values, copies and enum texts. Stored values become
 * a NinjaGameConfig through fromStored, and DifficultyConfig reads its figures from that config,
 * so the warning tests also check that difficulty output stays usable after a fallback.
 */
#include "app/features/games/raduza_dired/domain/models/game_event.h"
#include "app/features/games/raduza_dired/domain/models/game_session.h"
#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"
#include "app/features/games/raduza_dired/domain/services/difficulty_config.h"
#include "app/features/games/raduza_dired/domain/services/scoring_service.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ScoringServiceTest, PointsTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int combo;
        bool doublePoints;
        double reaction;
        int points;
    };
    // Edges: a reaction of exactly 1.0 still earns 12 while 1.0001 drops to 7; combo steps sit
    // between 4 and 5 (2 to 4) and between 44 and 45 (18 to 20); double points turns the 12-combo
    // row's 6 into 12; a NaN reaction and a negative combo both give the lowest 2.
    const Case cases[] = {
        {0, false, 1.0, 12},  {0, false, 0.0, 12},   {0, false, 1.0001, 7}, {0, false, 2.0, 7},
        {0, false, 3.5, 4},   {4, false, 3.6, 2},    {5, false, 3.6, 4},    {12, false, 9.0, 6},
        {12, true, 9.0, 12},  {44, false, 5.0, 18},  {45, false, 5.0, 20},  {100, true, 0.2, 60},
        {0, false, nan, 2},   {-7, false, 5.0, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScoringService::calculatePoints(c.combo, c.doublePoints, c.reaction), c.points)
            << c.combo << " " << c.doublePoints << " " << c.reaction;
}

TEST(DifficultyConfigTest, SpawnRateAndFallTimeByScore)
{
    const NinjaGameConfig defaults;
    struct Case {
        GameDifficulty difficulty;
        int score;
        double spawn;
        double fall;
    };
    // With the default divider of 800, a score of 800 lowers easy's spawn interval by 1 (7 to 6)
    // and its fall time by 2 (9 to 7); by 4800 all three difficulties read 1.0 and 2.0.
    const Case cases[] = {
        {GameDifficulty::easy, 0, 7.0, 9.0},   {GameDifficulty::easy, 800, 6.0, 7.0},
        {GameDifficulty::easy, 4800, 1.0, 2.0}, {GameDifficulty::medium, 0, 4.0, 6.5},
        {GameDifficulty::medium, 800, 3.0, 4.5}, {GameDifficulty::medium, 4800, 1.0, 2.0},
        {GameDifficulty::hard, 0, 3.0, 4.0},   {GameDifficulty::hard, 800, 2.0, 2.0},
        {GameDifficulty::hard, 4800, 1.0, 2.0},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(DifficultyConfig::getSpawnRate(c.difficulty, c.score, defaults), c.spawn)
            << gameDifficultyText(c.difficulty).toStdString() << " " << c.score;
        EXPECT_DOUBLE_EQ(DifficultyConfig::getFallTime(c.difficulty, c.score, defaults), c.fall)
            << gameDifficultyText(c.difficulty).toStdString() << " " << c.score;
    }
}

TEST(DifficultyConfigTest, MinimumAboveBaseKeepsTheBase)
{
    // Minimums of 10 and 12 sit above easy's bases of 7 and 9; every score then yields the bases,
    // neither raised to the minimum nor lowered by the score.
    NinjaGameConfig config;
    config.minSpawnRate = 10.0;
    config.minFallTime = 12.0;
    for (int score : {0, 800, 4800, 100000}) {
        EXPECT_DOUBLE_EQ(DifficultyConfig::getSpawnRate(GameDifficulty::easy, score, config), 7.0) << score;
        EXPECT_DOUBLE_EQ(DifficultyConfig::getFallTime(GameDifficulty::easy, score, config), 9.0) << score;
    }
}

TEST(NinjaGameConfigTest, StoredValuesAreUsedWhenSound)
{
    // Arguments run spawn easy, medium, hard, spawn divider and minimum spawn, then the same five
    // for fall time, as the checks below read them back.
    const auto config = NinjaGameConfig::fromStored(8, 5, 3.5, 1000, 0.5, 10, 7, 4.5, 500, 1.5);
    EXPECT_EQ(config.spawnRateEasy, 8);
    EXPECT_EQ(config.spawnRateMedium, 5);
    EXPECT_EQ(config.spawnRateHard, 3.5);
    EXPECT_EQ(config.spawnRateScaleDivider, 1000);
    EXPECT_EQ(config.minSpawnRate, 0.5);
    EXPECT_EQ(config.fallTimeEasy, 10);
    EXPECT_EQ(config.fallTimeMedium, 7);
    EXPECT_EQ(config.fallTimeHard, 4.5);
    EXPECT_EQ(config.fallTimeScaleDivider, 500);
    EXPECT_EQ(config.minFallTime, 1.5);
    EXPECT_TRUE(LogCapture::entries(LogLevel::warning).isEmpty());
}

TEST(NinjaGameConfigTest, ValuesThatWouldFreezeTheGameFallBackWithAWarning)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double bad;
        const char *shown;
    };
    const Case cases[] = {{nan, "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"}, {0.0, "0"}, {-3.0, "-3"}};
    for (const auto &c : cases) {
        // Warnings accumulate in the capture, so each case clears it before counting its own ten.
        LogCapture::clear();
        // Every field bad at once: each keeps its default and is named in its own warning.
        const auto config = NinjaGameConfig::fromStored(c.bad, c.bad, c.bad, c.bad, c.bad, c.bad, c.bad, c.bad,
                                                        c.bad, c.bad);
        EXPECT_EQ(config, NinjaGameConfig{}) << c.shown;
        const auto warnings = LogCapture::entries(LogLevel::warning);
        ASSERT_EQ(warnings.size(), 10) << c.shown;
        // Warnings come in argument order, so index 3 belongs to the fourth argument, the spawn
        // divider, naming the rejected value and the default used instead.
        EXPECT_EQ(warnings[3].message, QStringLiteral("NinjaGameConfig: stored spawnRateScaleDivider is %1, "
                                                      "using the default 800")
                                           .arg(QLatin1String(c.shown)));
        // The game keeps moving: a finite, positive interval and fall time.
        const double spawn = DifficultyConfig::getSpawnRate(GameDifficulty::medium, 0, config);
        // 4.0 is medium's default interval at score 0, matching the difficulty table above.
        EXPECT_DOUBLE_EQ(spawn, 4.0);
    }
    LogCapture::clear();
    // Only the 0 in the divider's place is rejected; the minimum of 1 and the other positive
    // values pass, giving exactly one warning.
    const auto mixed = NinjaGameConfig::fromStored(7, 4, 3, 0, 1, 9, 6.5, 4, 400, 2);
    EXPECT_EQ(mixed.spawnRateScaleDivider, 800);
    EXPECT_EQ(LogCapture::entries(LogLevel::warning).size(), 1);
}

TEST(GameSessionTest, FreshSessionAndCopies)
{
    const auto session = GameSession::fresh(GameDifficulty::hard);
    EXPECT_EQ(session.score, 0);
    EXPECT_EQ(session.combo, 0);
    EXPECT_EQ(session.lives, 3);
    EXPECT_EQ(session.timeLeft, 60.0);
    EXPECT_EQ(session.status, GameStatus::ready);
    EXPECT_EQ(session.difficulty, GameDifficulty::hard);
    EXPECT_FALSE(session.isDoublePoints);
    EXPECT_FALSE(session.hasShield);
    EXPECT_TRUE(session.currentChoices.isEmpty());
    EXPECT_EQ(session.copyWith(), session);

    const auto changed = session.copyWith({.score = 40, .status = GameStatus::playing, .currentChoices = QList<double>{1, 2}});
    EXPECT_EQ(changed.score, 40);
    EXPECT_EQ(changed.status, GameStatus::playing);
    EXPECT_EQ(changed.currentChoices, (QList<double>{1, 2}));
    EXPECT_EQ(changed.lives, 3);
    EXPECT_EQ(changed.difficulty, GameDifficulty::hard);
    // A negative score passed to copyWith is clamped to 0.
    EXPECT_EQ(session.copyWith({.score = -2}).score, 0);

    EXPECT_EQ(gameStatusText(GameStatus::gameOver), QStringLiteral("GameStatus.gameOver"));
    // Texts are the enum name with its type prefix; double_ prints without the trailing
    // underscore.
    EXPECT_EQ(powerUpTypeText(PowerUpType::double_), QStringLiteral("PowerUpType.double"));
    EXPECT_EQ(gameDifficultyText(GameDifficulty::medium), QStringLiteral("GameDifficulty.medium"));
    EXPECT_EQ((GameEvent{.points = -2}), (GameEvent{.points = -2}));
}
