/*
 * Checks the algebra question generator against scripted random draws. Each table row fixes the
 * level, tier and stretch, the exact sequence of draws the generator must consume, and the text,
 * answer, traps and asked letter it must produce. The table test runs every row through drawnFrom,
 * so a change in the order or bounds of draws shows up as a mismatch for that row, named by its
 * draw string. Two further tests check that levels below challenger are refused before any draw,
 * and that a pair whose letters share a value still yields distinct wrong answers.
 */
#include "app/core/domain/questions/algebra_generator.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One scripted run. In draws, t and f are boolean draws and n:k is an integer draw below n that
// returns k. Traps are the wrong values offered first, and variable is the letter asked for.
struct AlgebraCase {
    PlayerLevel level;
    QuestionTier tier;
    double stretch;
    const char *draws;
    const char *text;
    double answer;
    QList<double> traps;
    const char *variable;
};

const AlgebraCase kCases[] = {
    // _times
    {PlayerLevel::challenger, QuestionTier::easy, 0, "t 6:5 6:4", "7x = 42", 6, {35}, "x"},
    // _twoStep: negative constant, negative right side, right side 0
    {PlayerLevel::challenger, QuestionTier::easy, 0, "f 5:1 9:6 f 12:4", "3x \u2212 5 = 16", 7, {21}, "x"},
    {PlayerLevel::challenger, QuestionTier::easy, 0, "f 5:0 9:2 f 12:8", "2x \u2212 9 = \u22123", 3, {-6, 6}, "x"},
    {PlayerLevel::challenger, QuestionTier::easy, 0, "f 5:0 9:2 f 12:5", "2x \u2212 6 = 0", 3, {-3, 6}, "x"},
    {PlayerLevel::challenger, QuestionTier::easy, 0, "f 5:0 9:2 t 12:5", "2x + 6 = 12", 3, {9, 6}, "x"},
    // _brackets: x + c, x + 2c (c added instead of subtracted), (d - c) / a only when whole
    {PlayerLevel::challenger, QuestionTier::medium, 0, "t 5:2 9:3 6:2", "4(x + 3) = 28", 4, {7, 10}, "x"},
    {PlayerLevel::challenger, QuestionTier::medium, 0, "t 5:0 9:0 6:1", "2(x + 2) = 6", 1, {3, 5, 2}, "x"},
    // _bothSides
    {PlayerLevel::challenger, QuestionTier::medium, 0, "f 3:1 3:2 9:2 12:6", "5x + 7 = 2x + 16", 3, {}, "x"},
    {PlayerLevel::challenger, QuestionTier::medium, 0, "f 3:0 3:0 9:2 12:1", "2x + 2 = x + 5", 3, {1, 7}, "x"},
    // _substitution, both first lines, both asked letters
    {PlayerLevel::challenger, QuestionTier::hard, 0, "8:3 t 3:1 t", "y = 3x\nx + y = 16", 4, {12, -4, 16}, "x"},
    {PlayerLevel::challenger, QuestionTier::hard, 0, "8:3 f 9:4 f", "y = x + 5\nx + y = 13", 9, {4, -9, 13}, "y"},
    // _signedTwoStep
    {PlayerLevel::master, QuestionTier::easy, 1, "f 8:2 t 12:0 t 20:13", "\u22124x + 14 = 10", 1, {-1, -6, -1}, "x"},
    {PlayerLevel::master, QuestionTier::easy, 0, "t 5:0 f 8:2 f 12:0", "2x \u2212 1 = \u22127", -3, {3, -4, 3}, "x"},
    // _elimination
    {PlayerLevel::master, QuestionTier::medium, 0, "12:0 1:0 t", "x + y = 3\nx \u2212 y = 1", 2, {1, -2, 3}, "x"},
    // _system: the first four coefficients are parallel and are all drawn again
    {PlayerLevel::master, QuestionTier::hard, 1, "t 10:0 t 10:1 t 6:0 t 6:0 t 6:1 t 6:1 t 6:1 f 6:2 f 6:0 t 6:4 f",
     "2x \u2212 3y = \u22124\n\u2212x + 5y = 9", 2, {1, -2, 3}, "y"},
    {PlayerLevel::master, QuestionTier::hard, 0, "f 6:2 f 6:2 t 4:0 f 4:0 f 4:2 f 4:1 t",
     "x \u2212 y = 0\n\u22123x \u2212 2y = 15", -3, {-3, 3, -6}, "x"},
};

} // namespace

TEST(AlgebraGeneratorTest, EveryKindDrawsInItsOrderAndWritesItsText)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.draws));
        // The lambda receives the scripted source, so the generator sees only the draws listed in
        // the row; in the first row 7x = 42 has answer 6 because 7 × 6 = 42.
        const auto question = drawnFrom(c.draws, [&](RandomSource &r) { return algebraQuestion(c.level, c.tier, r, c.stretch); });
        EXPECT_EQ(question.text, QString::fromUtf8(c.text));
        EXPECT_EQ(question.answer, c.answer);
        EXPECT_EQ(question.traps, c.traps);
        EXPECT_EQ(question.variable, QString::fromLatin1(c.variable));
        // Holds for every row: single equations have one line and pairs have two.
        EXPECT_EQ(question.isSimultaneous(), question.text.contains(QLatin1Char('\n')));
    }
}

TEST(AlgebraGeneratorTest, LowerLevelsFailBeforeDrawing)
{
    for (auto level : {PlayerLevel::novice, PlayerLevel::apprentice}) {
        // With an empty script, the later check on calls() proves the level test runs before the
        // generator touches the random source.
        ScriptedRandom random; // any draw would fail the test
        try {
            algebraQuestion(level, QuestionTier::easy, random, 0);
            // Reached only if nothing is thrown; an exception of another type escapes the catch
            // and gtest reports it as a failure.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument &error) {
            EXPECT_NE(std::string(error.what()).find("no algebra below Challenger"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("level"), std::string::npos);
        }
        EXPECT_TRUE(random.calls().isEmpty());
    }
}

TEST(AlgebraGeneratorTest, PairWithEqualValuesOffersTheNextTraps)
{
    // x = y = -3: the first trap equals the answer, so wrongAnswers takes -x and x + y instead.
    ScriptedRandom random;
    random.script("f 6:2 f 6:2 t 4:0 f 4:0 f 4:2 f 4:1 t");
    // Same script as the last table row, so the pair is x − y = 0 with x asked, answer -3 and
    // traps {-3, 3, -6}.
    const auto question = algebraQuestion(PlayerLevel::master, QuestionTier::hard, random, 0);
    ScriptedRandom filler;
    filler.script("3:0 t"); // one filler: spread 3, offset 1, upward from -3
    // With the answer-equal trap dropped, 3 and -6 remain and the single filler adds -2;
    // remaining() at 0 shows exactly that one filler pair was drawn.
    EXPECT_EQ(question.wrongAnswers(filler, 3), (QList<double>{3, -6, -2}));
    EXPECT_EQ(filler.remaining(), 0);
}
