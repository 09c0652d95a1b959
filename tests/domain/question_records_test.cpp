/*
 * Covers the small question records and helpers. These include mapping stored level names to
 * PlayerLevel, the range StretchRandom exposes at each stretch, the order and shape of wrong
 * answers, and when an algebra question counts as simultaneous. Most tests script each draw
 * through ScriptedRandom or record draws through RecordingRandom, so the number and order of calls
 * are checked as well as the values returned. Seeded loops cover properties that must hold
 * whatever is drawn, such as an answer of 0 or a half answer.
 */
#include "app/core/domain/questions/algebra_question.h"
#include "app/core/domain/questions/arithmetic_question.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/questions/question_tier.h"
#include "app/core/domain/questions/stretch_random.h"
#include "app/core/domain/seeded_random.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

TEST(PlayerLevelTest, FromStoredMapsCategoriesAndQuizLevels)
{
    using O = std::optional<QString>;
    struct Case {
        O primary;
        O fallback;
        PlayerLevel expected;
    };
    // Each name is trimmed and read without case. Primary wins when recognised, fallback is read
    // only when it is not, and nothing recognised gives novice; expert, intermediate and advanced
    // map to master, apprentice and challenger.
    const Case cases[] = {
        {std::nullopt, std::nullopt, PlayerLevel::novice},
        {QString(), QStringLiteral("   "), PlayerLevel::novice},
        {QStringLiteral("wizard"), QStringLiteral("7-9"), PlayerLevel::novice},
        {QStringLiteral("  ExPeRt "), std::nullopt, PlayerLevel::master},
        {QStringLiteral("unknown"), QStringLiteral("challenger"), PlayerLevel::challenger},
        {QStringLiteral("APPRENTICE"), QStringLiteral("master"), PlayerLevel::apprentice},
        {QStringLiteral("intermediate"), std::nullopt, PlayerLevel::apprentice},
        {QStringLiteral("Novice"), QStringLiteral("expert"), PlayerLevel::novice},
        {std::nullopt, QStringLiteral("advanced"), PlayerLevel::challenger},
    };
    for (const auto &c : cases)
        EXPECT_EQ(playerLevelFromStored(c.primary, c.fallback), c.expected)
            << c.primary.value_or("<none>").toStdString() << " / " << c.fallback.value_or("<none>").toStdString();
    EXPECT_EQ(playerLevelText(PlayerLevel::challenger), QStringLiteral("PlayerLevel.challenger"));
    EXPECT_EQ(questionTierText(QuestionTier::hard), QStringLiteral("QuestionTier.hard"));
}

TEST(StretchRandomTest, EffectiveRangesFollowTheStretch)
{
    // range lo..hi, then the highest reachable value at stretch 0, 0.5 and 1.
    struct Case {
        int lo, hi, at0, atHalf, at1;
    };
    // Every row fits top = lo + round((0.6 + 0.4 × stretch) × (hi − lo)); for 1..144 at stretch 0,
    // 1 + round(85.8) gives 87.
    const Case cases[] = {
        {0, 10, 6, 8, 10},     {0, 20, 12, 16, 20},   {0, 50, 30, 40, 50},   {0, 100, 60, 80, 100},
        {1, 5, 3, 4, 5},       {1, 6, 4, 5, 6},       {1, 10, 6, 8, 10},     {1, 12, 8, 10, 12},
        {1, 15, 9, 12, 15},    {1, 19, 12, 15, 19},   {1, 20, 12, 16, 20},   {1, 50, 30, 40, 50},
        {1, 144, 87, 115, 144}, {2, 9, 6, 8, 9},      {2, 10, 7, 8, 10},     {2, 12, 8, 10, 12},
        {2, 20, 13, 16, 20},   {10, 99, 63, 81, 99},  {11, 99, 64, 81, 99},  {20, 100, 68, 84, 100},
    };
    for (const auto &c : cases) {
        const std::pair<double, int> stretches[] = {{0.0, c.at0}, {0.5, c.atHalf}, {1.0, c.at1}};
        for (const auto &[stretch, top] : stretches) {
            ScriptedRandom scripted;
            // The draw's bound is the count of reachable values and it returns the last index, so
            // n yields exactly top.
            scripted.i(top - c.lo + 1, top - c.lo);
            StretchRandom random(scripted, stretch);
            EXPECT_EQ(random.n(c.lo, c.hi), top) << c.lo << ".." << c.hi << " at " << stretch;
        }
    }
}

TEST(StretchRandomTest, DegenerateRangeStillDrawsAndStretchIsClamped)
{
    ScriptedRandom scripted;
    // Draws in order: the single value of 5..5, full width 11 for stretch 7 clamped to 1, width 7
    // for -3 clamped to 0, then a sign and a magnitude for signedN.
    scripted.i(1, 0).i(11, 10).i(7, 6).b(false).i(5, 2);
    EXPECT_EQ(StretchRandom(scripted, 0).n(5, 5), 5);
    EXPECT_EQ(StretchRandom(scripted, 7.0).n(0, 10), 10);
    EXPECT_EQ(StretchRandom(scripted, -3.0).n(0, 10), 6);
    // The false sign gives a negative result, and magnitude draw 2 above the low end 1 gives 3.
    EXPECT_EQ(StretchRandom(scripted, 1.0).signedN(1, 5), -3);
    EXPECT_EQ(scripted.remaining(), 0);
}

TEST(StretchRandomTest, PickDrawsTheIndex)
{
    ScriptedRandom scripted;
    scripted.i(5, 4);
    StretchRandom random(scripted, 0);
    // Index 4 of the five entries is 10.
    EXPECT_EQ(random.pick(QList<int>{2, 3, 4, 5, 10}), 10);
}

TEST(WrongAnswersTest, FillersFollowTheirDrawOrder)
{
    // Answer 40: spread 8. Draws: offset nextInt(8), direction nextBool.
    ScriptedRandom scripted;
    // The offset is draw + 1: draw 2 gives 3 up to 43, and draw 7 gives 8 down to 32.
    scripted.i(8, 2).b(true)   // 43
        .i(8, 2).b(true)       // 43 again, ignored
        .i(8, 7).b(false);     // 32
    const ArithmeticQuestion question{QStringLiteral("5 \u00D7 8"), 40, {}};
    EXPECT_EQ(question.wrongAnswers(scripted, 2), (QList<double>{43, 32}));
    EXPECT_EQ(scripted.remaining(), 0);
}

TEST(WrongAnswersTest, AnswerZeroTurnsDownwardCandidatesUpward)
{
    for (std::int64_t seed = 0; seed < 200; ++seed) {
        SeededRandom random(seed);
        const auto wrong = ArithmeticQuestion{QStringLiteral("0 + 0"), 0, {}}.wrongAnswers(random, 3);
        QList<double> sorted = wrong;
        std::sort(sorted.begin(), sorted.end());
        // For every seed tried, the three fillers from answer 0 are 1, 2 and 3 in some order.
        ASSERT_EQ(sorted, (QList<double>{1, 2, 3})) << seed;
    }
}

TEST(WrongAnswersTest, HalfAnswersGetQuarterStepsUnrounded)
{
    bool sawQuarter = false;
    for (std::int64_t seed = 0; seed < 200; ++seed) {
        SeededRandom random(seed);
        for (double v : ArithmeticQuestion{QStringLiteral("51 \u00F7 2"), 25.5, {}}.wrongAnswers(random, 3)) {
            ASSERT_GE(v, 24.0);
            ASSERT_LE(v, 27.0);
            ASSERT_NE(v, 25.5);
            // Every value is a multiple of 0.25; sawQuarter records one that is not also a
            // multiple of 0.5.
            ASSERT_EQ(v * 4, std::round(v * 4));
            sawQuarter = sawQuarter || v * 2 != std::round(v * 2);
        }
    }
    EXPECT_TRUE(sawQuarter);
}

TEST(WrongAnswersTest, TrapsComeFirstAndAnswerTrapsAreSkipped)
{
    struct Case {
        double answer;
        QList<double> traps;
        int count;
        QList<double> expected;
        int fillerDraws; // pairs of (offset, direction) needed after the traps
    };
    const Case cases[] = {
        {5, {5, 7, 9, 11}, 3, {7, 9, 11}, 0},
        {5, {7, 5, 7}, 2, {7}, 1},              // two traps examined, both 7: one value, one filler
        {-4, {-4, -4, -4}, 3, {}, 3},
        {3, {-4, -4, 6}, 3, {-4, 6}, 1},        // traps keep their sign
    };
    for (const auto &c : cases) {
        SeededRandom probe(11);
        RecordingRandom random(probe);
        ArithmeticQuestion question{QStringLiteral("q"), c.answer, c.traps};
        const auto wrong = question.wrongAnswers(random, c.count);
        ASSERT_EQ(wrong.size(), c.count);
        EXPECT_EQ(wrong.mid(0, c.expected.size()), c.expected);
        EXPECT_FALSE(wrong.contains(c.answer));
        // When no filler is needed there is no draw at all; otherwise each filler takes at least
        // an offset and a direction, and more when a repeat is discarded.
        if (c.fillerDraws == 0)
            EXPECT_TRUE(random.calls().isEmpty());
        else
            EXPECT_GE(random.calls().size(), 2 * c.fillerDraws);
    }
}

TEST(WrongAnswersTest, UnreachableCountIsRefusedInsteadOfSpinning)
{
    SeededRandom random(1);
    // Answer 0 yields only 1, 2 and 3 as fillers, so four wrong answers without traps is refused;
    // one trap makes four reachable.
    EXPECT_THROW(ArithmeticQuestion({QStringLiteral("0 + 0"), 0, {}}).wrongAnswers(random, 4), std::invalid_argument);
    EXPECT_EQ(ArithmeticQuestion({QStringLiteral("0 + 0"), 0, {9}}).wrongAnswers(random, 4).size(), 4);
    EXPECT_EQ(ArithmeticQuestion({QStringLiteral("10 + 10"), 20, {}}).wrongAnswers(random, 6).size(), 6);
    // No neighbour of these answers differs from them, so the filler loop would never end.
    for (double answer : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 1e30})
        EXPECT_THROW(ArithmeticQuestion({QStringLiteral("q"), answer, {}}).wrongAnswers(random, 2),
                     std::invalid_argument)
            << answer;
    // At 2^53, adjacent doubles are 2 apart, so small offsets can round back onto the answer, yet
    // enough neighbours still differ to give three.
    const auto large = ArithmeticQuestion({QStringLiteral("q"), 9007199254740992.0, {}}).wrongAnswers(random, 3);
    EXPECT_EQ(large.size(), 3);
    EXPECT_FALSE(large.contains(9007199254740992.0));
}

TEST(AlgebraQuestionTest, SimultaneousMeansTwoLines)
{
    AlgebraQuestion one;
    one.text = QStringLiteral("3x = 12");
    AlgebraQuestion two;
    two.text = QStringLiteral("x + y = 3\nx \u2212 y = 1");
    // isSimultaneous follows whether the text breaks onto a second line.
    EXPECT_FALSE(one.isSimultaneous());
    EXPECT_TRUE(two.isSimultaneous());
}
