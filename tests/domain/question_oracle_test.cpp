/*
 * Checks generated questions against an independent evaluator over many seeds instead of fixed
 * scripts. For each seed, one SeededRandom is shared by all level, tier and stretch combinations
 * and by the wrong-answer draws, so each question depends on everything drawn before it. Band
 * texts must evaluate to their answers and write negatives only as bracketed operands. Algebra
 * answers must satisfy their equations, and pairs must have exactly one solution. MathEngine
 * expressions must evaluate to their answers and offer distinct choices, and a last test pins
 * which notations the evaluator reads.
 */
#include "app/core/domain/questions/algebra_generator.h"
#include "app/core/domain/questions/band_generator.h"
#include "app/core/domain/seeded_random.h"
#include "app/features/games/raduza_dired/domain/services/math_engine.h"
#include "tests/support/expression_evaluator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// Seeds per test; each seed runs every combination, so 300 seeds give 300 × 36 band questions.
constexpr int kSeeds = 300;
const PlayerLevel kLevels[] = {PlayerLevel::novice, PlayerLevel::apprentice, PlayerLevel::challenger,
                               PlayerLevel::master};
const QuestionTier kTiers[] = {QuestionTier::easy, QuestionTier::medium, QuestionTier::hard};
const double kStretches[] = {0.0, 0.5, 1.0};

// Builds the failure message from seed, level, tier, stretch and question text, so any failing
// case can be replayed.
std::string context(std::int64_t seed, PlayerLevel level, QuestionTier tier, double stretch, const QString &text)
{
    return QStringLiteral("seed %1 %2 %3 stretch %4: %5")
        .arg(seed)
        .arg(playerLevelText(level), questionTierText(tier))
        .arg(stretch)
        .arg(text)
        .toStdString();
}

// Wrong answers must number exactly count, be distinct and exclude the answer. The ASSERT here
// returns only from this helper, so the caller goes on.
void expectSoundWrongAnswers(const ArithmeticQuestion &question, RandomSource &random, int count,
                             const std::string &where)
{
    const auto wrong = question.wrongAnswers(random, count);
    ASSERT_EQ(wrong.size(), count) << where;
    QSet<double> distinct(wrong.begin(), wrong.end());
    EXPECT_EQ(distinct.size(), count) << where;
    EXPECT_FALSE(wrong.contains(question.answer)) << where;
}

} // namespace

TEST(QuestionOracleTest, BandTextsEvaluateToTheirAnswers)
{
    // An ASCII hyphen-minus only ever opens a bracketed negative operand.
    const QRegularExpression looseHyphen(QStringLiteral("(^|[^(])-"));
    for (std::int64_t seed = 0; seed < kSeeds; ++seed) {
        SeededRandom random(seed);
        for (auto level : kLevels)
            for (auto tier : kTiers)
                for (double stretch : kStretches) {
                    const auto q = bandQuestion(level, tier, random, stretch);
                    const auto where = context(seed, level, tier, stretch, q.text);
                    const auto value = ExpressionEvaluator::evaluate(q.text);
                    ASSERT_TRUE(value.has_value()) << where;
                    ASSERT_EQ(*value, q.answer) << where;
                    ASSERT_FALSE(q.text.contains(looseHyphen)) << where;
                    ASSERT_TRUE(q.traps.isEmpty()) << where;
                    if (level == PlayerLevel::novice && tier == QuestionTier::easy) {
                        // Novice easy answers stay within 10 at every stretch.
                        ASSERT_LE(q.answer, 10) << where;
                    }
                    // Asked for three and then two on the same stream, so filler draws come after
                    // the question and shift every later question.
                    expectSoundWrongAnswers(q, random, 3, where);
                    expectSoundWrongAnswers(q, random, 2, where);
                }
    }
}

TEST(QuestionOracleTest, AlgebraAnswersSatisfyTheirEquations)
{
    for (std::int64_t seed = 0; seed < kSeeds; ++seed) {
        SeededRandom random(seed);
        for (auto level : {PlayerLevel::challenger, PlayerLevel::master})
            for (auto tier : kTiers)
                for (double stretch : kStretches) {
                    const auto q = algebraQuestion(level, tier, random, stretch);
                    const auto where = context(seed, level, tier, stretch, q.text);
                    // Algebra texts use only U+2212 for minus, negatives included.
                    ASSERT_FALSE(q.text.contains(QLatin1Char('-'))) << where;
                    // Answers and traps must all be whole numbers.
                    ASSERT_EQ(q.answer, std::round(q.answer)) << where;
                    for (double trap : q.traps)
                        ASSERT_EQ(trap, std::round(trap)) << where;
                    const QStringList lines = q.text.split(QLatin1Char('\n'));
                    if (q.isSimultaneous()) {
                        ASSERT_EQ(lines.size(), 2) << where;
                        ASSERT_FALSE(q.traps.isEmpty()) << where;
                        // The first trap of a pair is the other letter's value.
                        const double x = q.variable == QLatin1String("x") ? q.answer : q.traps[0];
                        const double y = q.variable == QLatin1String("y") ? q.answer : q.traps[0];
                        double coefficients[2][2];
                        for (int k = 0; k < 2; ++k) {
                            // Each side is linear, so left minus right at (1,0) and at (0,1), less
                            // its value at (0,0), gives the x and y coefficients; for x − y = 1
                            // these are 1 and -1.
                            const auto at = [&](double vx, double vy) {
                                const auto s = ExpressionEvaluator::sides(lines[k], vx, vy);
                                EXPECT_TRUE(s.has_value()) << where;
                                return s ? s->first - s->second : NAN;
                            };
                            ASSERT_EQ(at(x, y), 0.0) << where << " line " << k;
                            coefficients[k][0] = at(1, 0) - at(0, 0);
                            coefficients[k][1] = at(0, 1) - at(0, 0);
                        }
                        // One solution only: the lines are not parallel.
                        ASSERT_NE(coefficients[0][0] * coefficients[1][1], coefficients[0][1] * coefficients[1][0])
                            << where;
                    } else {
                        ASSERT_EQ(q.variable, QStringLiteral("x")) << where;
                        const auto s = ExpressionEvaluator::sides(q.text, q.answer);
                        ASSERT_TRUE(s.has_value()) << where;
                        ASSERT_EQ(s->first, s->second) << where;
                        // Checking answer + 1 shows that the equation pins x rather than holding
                        // for every value.
                        const auto off = ExpressionEvaluator::sides(q.text, q.answer + 1);
                        ASSERT_NE(off->first, off->second) << where;
                    }
                    expectSoundWrongAnswers(q, random, 3, where);
                }
    }
}

TEST(QuestionOracleTest, EngineExpressionsEvaluateToTheirAnswers)
{
    for (std::int64_t seed = 0; seed < kSeeds; ++seed) {
        MathEngine engine(seed);
        for (auto difficulty : {GameDifficulty::easy, GameDifficulty::medium, GameDifficulty::hard}) {
            for (int levelIndex = 0; levelIndex <= 4; ++levelIndex) {
                // Index 4 means no level, so generateExpression is also run without one; indexes 0
                // to 3 are cast in enum order.
                const std::optional<PlayerLevel> level =
                    levelIndex == 4 ? std::nullopt : std::optional<PlayerLevel>(static_cast<PlayerLevel>(levelIndex));
                const auto e = engine.generateExpression(difficulty, level, 0);
                const std::string where =
                    QStringLiteral("seed %1 %2 level %3: %4").arg(seed).arg(gameDifficultyText(difficulty)).arg(levelIndex).arg(e.text).toStdString();
                const auto value = ExpressionEvaluator::evaluate(e.text);
                ASSERT_TRUE(value.has_value()) << where;
                ASSERT_EQ(*value, e.answer) << where;
                // Easy offers three choices and the other difficulties offer four, with the answer
                // among them exactly once.
                ASSERT_EQ(e.choices.size(), difficulty == GameDifficulty::easy ? 3 : 4) << where;
                ASSERT_EQ(e.choices.count(e.answer), 1) << where;
                ASSERT_EQ(QSet<double>(e.choices.begin(), e.choices.end()).size(), e.choices.size()) << where;
            }
        }
    }
}

TEST(ExpressionEvaluatorTest, ReadsEveryNotation)
{
    struct Case {
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"(-36) \u00F7 4", -9},   {"(3 \u00D7 2) \u2212 (4 \u00D7 5)", -14}, {"13\u00B2", 169},
        {"\u221A144", 12},         {"25% of 20", 5},                        {"15 \u00F7 2", 7.5},
        {"(-5) - (-3)", -2},       {"50 - 20", 30},                         {"\u22124x + 14", 10},
        {"4(x + 3)", 16},          {"2x \u2212 3y", -4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpressionEvaluator::evaluate(QString::fromUtf8(c.text), 1, 2), c.value) << c.text;
    // Incomplete or unbalanced text yields no value rather than a partial result.
    EXPECT_FALSE(ExpressionEvaluator::evaluate(QStringLiteral("3 +")).has_value());
    EXPECT_FALSE(ExpressionEvaluator::evaluate(QStringLiteral("(3")).has_value());
}
