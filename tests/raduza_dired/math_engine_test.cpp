/*
 * Exercises MathEngine's expression generator over scripted and seeded random sources. Scripted
 * cases fix which draws each kind of expression takes and in what order, including a falling
 * block's draws between expressions; seeded runs check that a seed, or a clock time used as one,
 * fixes the whole stream, compare it with a golden file, and check ranges and power-up shares. In
 * a script, dX answers nextDouble with X and N:V answers nextInt(N) with V, as the call log below
 * shows.
 */
#include "app/core/domain/seeded_random.h"
#include "app/core/utils/number_format.h"
#include "app/features/games/raduza_dired/domain/services/math_engine.h"
#include "tests/support/build_paths.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <map>

namespace {

struct EngineCase {
    GameDifficulty difficulty;
    std::optional<PlayerLevel> level;
    const char *draws;
    const char *text;
    double answer;
    QList<double> choices;
    std::optional<PowerUpType> powerUp;
    const char *id;
};

// First case: answer 7 takes offsets of draw minus 5, so 10:9 gives 11, 10:5 gives 0 and is
// redrawn, 10:0 gives 2; 1000000:42 becomes math_42. Hard operands are draw minus 100 (201:95 is
// -5) and hard offsets draw minus 50, so -105 gets -104, -103 and -102 after two redrawn 50s.
const EngineCase kEngineCases[] = {
    // A duel block: power-up roll, two operands, offsets until three values (0 is drawn again), shuffle, id.
    {GameDifficulty::easy, std::nullopt, "d0.5 11:3 11:4 10:9 10:5 10:0 3:0 2:1 1000000:42", "3 + 4", 7,
     {2, 11, 7}, std::nullopt, "math_42"},
    {GameDifficulty::easy, std::nullopt, "d0.1 4:3 11:0 11:0 10:0 10:4 3:2 2:0 1000000:7", "0 + 0", 0,
     {-5, 0, -1}, PowerUpType::bomb, "math_7"},
    {GameDifficulty::medium, std::nullopt, "d0.9 3:1 101:50 51:20 40:25 40:0 40:39 4:3 3:2 2:1 1000000:0",
     "50 - 20", 30, {30, 35, 10, 49}, std::nullopt, "math_0"},
    {GameDifficulty::medium, std::nullopt, "d0.14 4:1 3:2 13:12 13:0 40:21 40:22 40:23 4:3 3:2 2:1 1000000:1",
     "12 \u00D7 0", 0, {0, 1, 2, 3}, PowerUpType::double_, "math_1"},
    {GameDifficulty::hard, std::nullopt, "d0.2 4:3 11:0 11:6 100:49 100:51 100:0 4:0 3:0 2:0 1000000:999999",
     "7 \u00F7 1", 7, {6, 8, -43, 7}, std::nullopt, "math_999999"},
    {GameDifficulty::hard, std::nullopt, "d0.5 4:2 201:100 201:83 100:45 100:55 100:60 4:3 3:2 2:1 1000000:3",
     "(0) \u00D7 (-17)", 0, {0, -5, 5, 10}, std::nullopt, "math_3"},
    {GameDifficulty::hard, std::nullopt, "d0.5 4:1 201:95 201:200 100:50 100:50 100:51 100:52 100:53 4:3 3:2 2:1 1000000:3",
     "(-5) - (100)", -105, {-105, -104, -103, -102}, std::nullopt, "math_3"},
    // With a level: the band of the tier at the difficulty's position, then wrongAnswers, then the shuffle.
    {GameDifficulty::hard, PlayerLevel::apprentice, "d0.5 t 6:5 6:0 3:0 t 3:2 f 3:1 t 4:3 3:2 2:1 1000000:5",
     "7 \u00D7 2", 14, {14, 15, 11, 16}, std::nullopt, "math_5"},
    {GameDifficulty::easy, PlayerLevel::novice, "d0.5 7:4 7:3 3:0 t 3:0 t 3:1 t 3:0 2:0 1000000:6", "4 + 3", 7,
     {8, 9, 7}, std::nullopt, "math_6"},
};

// Flattens an expression into one pipe-separated line in shortest number form, so streams compare
// as text and the golden file holds one line per expression.
QString describe(const MathExpression &e)
{
    QStringList choices;
    for (double c : e.choices)
        choices << NumberFormat::shortest(c);
    return QStringList{e.id, e.text, NumberFormat::shortest(e.answer), choices.join(QLatin1Char(',')),
                       e.isPowerUp ? QStringLiteral("power") : QStringLiteral("plain"),
                       e.powerUpType ? powerUpTypeName(*e.powerUpType) : QStringLiteral("-"),
                       NumberFormat::shortest(e.spawnTime)}
        .join(QLatin1Char('|'));
}

// What a falling block draws from the engine's generator when it loads: its colour and its position.
void loadBlock(MathEngine &engine)
{
    engine.random().nextInt(6);
    engine.random().nextDouble();
}

QStringList stream(std::int64_t seed, int count)
{
    MathEngine engine(seed);
    QStringList lines;
    for (int k = 0; k < count; ++k) {
        // Difficulty follows k mod 3 and the level index changes every three expressions, index 4
        // meaning no level, so each 15 expressions cover every pairing.
        const auto difficulty = static_cast<GameDifficulty>(k % 3);
        const int levelIndex = (k / 3) % 5;
        const std::optional<PlayerLevel> level =
            levelIndex == 4 ? std::nullopt : std::optional<PlayerLevel>(static_cast<PlayerLevel>(levelIndex));
        lines << describe(engine.generateExpression(difficulty, level, k * 0.5));
        loadBlock(engine);
    }
    return lines;
}

} // namespace

TEST(MathEngineTest, DrawOrderOfEachKindOfExpression)
{
    for (const auto &c : kEngineCases) {
        auto scripted = std::make_unique<ScriptedRandom>();
        scripted->script(QString::fromUtf8(c.draws));
        auto *random = scripted.get();
        // The engine takes ownership of the script, so the raw pointer kept above is how the test
        // reads what is left.
        MathEngine engine(std::move(scripted));
        const auto e = engine.generateExpression(c.difficulty, c.level, 12.5);
        SCOPED_TRACE(std::string(c.draws));
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        EXPECT_EQ(e.answer, c.answer);
        EXPECT_EQ(e.choices, c.choices);
        EXPECT_EQ(e.isPowerUp, c.powerUp.has_value());
        EXPECT_EQ(e.powerUpType, c.powerUp);
        EXPECT_EQ(e.id, QString::fromLatin1(c.id));
        EXPECT_EQ(e.spawnTime, 12.5);
        EXPECT_EQ(random->remaining(), 0);
    }
}

TEST(MathEngineTest, DuelBlockDrawsSitBetweenExpressions)
{
    auto scripted = std::make_unique<ScriptedRandom>();
    // After the first id, 6:5 and d0.3 are the block's draws; the second roll d0.05 with 4:0 makes
    // freeze, and 10 + 10 takes offsets 1 - 5 and 2 - 5, giving 16 and 17.
    scripted->script("d0.5 11:3 11:4 10:9 10:5 10:0 3:0 2:1 1000000:42 6:5 d0.3 "
                     "d0.05 4:0 11:10 11:10 10:1 10:2 3:0 2:0 1000000:8 6:0 d0.99");
    auto *random = scripted.get();
    MathEngine engine(std::move(scripted));
    engine.generateExpression(GameDifficulty::easy, std::nullopt, 0);
    loadBlock(engine);
    const auto second = engine.generateExpression(GameDifficulty::easy, std::nullopt, 7);
    loadBlock(engine);
    EXPECT_EQ(second.text, QStringLiteral("10 + 10"));
    EXPECT_EQ(second.powerUpType, PowerUpType::freeze);
    EXPECT_EQ(second.choices, (QList<double>{16, 17, 20}));
    EXPECT_EQ(random->calls().join(QLatin1Char(' ')),
              QStringLiteral("double int(11) int(11) int(10) int(10) int(10) int(3) int(2) int(1000000) int(6) double "
                             "double int(4) int(11) int(11) int(10) int(10) int(3) int(2) int(1000000) int(6) double"));
    EXPECT_EQ(random->remaining(), 0);
}

TEST(MathEngineTest, SameSeedAndCallsGiveTheGoldenStream)
{
    const auto first = stream(20260101, 240);
    EXPECT_EQ(first, stream(20260101, 240));
    EXPECT_NE(first, stream(20260102, 240));

    const QString path = sourcePath(QStringLiteral("tests/domain/data/math_engine_stream.golden"));
    // Setting VANTREL_UPDATE_GOLDEN rewrites the file from this run before the comparison;
    // otherwise a missing file fails the test.
    if (qEnvironmentVariableIsSet("VANTREL_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((first.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file; run once with VANTREL_UPDATE_GOLDEN=1";
    // The written file ends with a newline, and SkipEmptyParts drops the empty piece after it so
    // the counts line up.
    const QStringList golden = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(golden.size(), first.size());
    for (qsizetype k = 0; k < golden.size(); ++k)
        ASSERT_EQ(first[k], golden[k]) << "expression " << k;
}

TEST(MathEngineTest, WithoutASeedTheClockSeedsIt)
{
    struct FixedClock : WallClock {
        QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(1767225600123LL, Qt::UTC); }
    } clock;
    // Without a seed the engine takes the clock's milliseconds since the epoch, so it matches an
    // engine given that number directly.
    MathEngine fromClock(std::nullopt, &clock);
    MathEngine seeded(std::int64_t{1767225600123LL});
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(fromClock.generateExpression(GameDifficulty::hard, std::nullopt, k),
                  seeded.generateExpression(GameDifficulty::hard, std::nullopt, k));
}

TEST(MathEngineTest, ClassicStreamsStayInTheirRanges)
{
    int powerUps = 0;
    std::map<PowerUpType, int> types;
    bool divisorOne = false;
    const int perDifficulty = 4000;
    MathEngine engine(std::int64_t{777});
    for (int k = 0; k < perDifficulty; ++k) {
        const auto easy = engine.generateExpression(GameDifficulty::easy, std::nullopt, 0);
        ASSERT_GE(easy.answer, 0);
        ASSERT_LE(easy.answer, 20);
        ASSERT_EQ(easy.choices.size(), 3);
        // Easy choices stay within answer - 5 to answer + 4, the span of an offset drawn below 10
        // and lowered by 5.
        for (double c : easy.choices) {
            ASSERT_GE(c, easy.answer - 5);
            ASSERT_LE(c, easy.answer + 4);
        }
        const auto medium = engine.generateExpression(GameDifficulty::medium, std::nullopt, 0);
        ASSERT_GE(medium.answer, 0) << medium.text.toStdString();
        ASSERT_EQ(medium.choices.size(), 4);
        const auto hard = engine.generateExpression(GameDifficulty::hard, std::nullopt, 0);
        ASSERT_EQ(hard.choices.size(), 4);
        // U+00F7 marks division, whose answers stay between 1 and 11, and a divisor of 1 must
        // occur at least once; other hard expressions wrap their operands in parentheses.
        if (hard.text.contains(QChar(0x00F7))) {
            ASSERT_GE(hard.answer, 1);
            ASSERT_LE(hard.answer, 11);
            divisorOne = divisorOne || hard.text.endsWith(QStringLiteral(" \u00F7 1"));
        } else {
            ASSERT_TRUE(hard.text.startsWith(QLatin1Char('('))) << hard.text.toStdString();
        }
        for (const auto &e : {easy, medium, hard}) {
            ASSERT_FALSE(e.text.contains(QChar(0x2212))) << e.text.toStdString();
            ASSERT_TRUE(e.id.startsWith(QStringLiteral("math_")));
            if (e.isPowerUp) {
                ++powerUps;
                ++types[*e.powerUpType];
            } else {
                ASSERT_FALSE(e.powerUpType.has_value());
            }
        }
    }
    // About 15% of the 12000 expressions carry a power-up, within 2 points, and each of the four
    // types takes about a quarter of them.
    const double share = powerUps / (3.0 * perDifficulty);
    EXPECT_NEAR(share, 0.15, 0.02);
    ASSERT_EQ(types.size(), 4u);
    for (const auto &[type, count] : types)
        EXPECT_NEAR(count / double(powerUps), 0.25, 0.05) << powerUpTypeName(type).toStdString();
    EXPECT_TRUE(divisorOne);
}
