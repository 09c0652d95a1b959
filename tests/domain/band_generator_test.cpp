/*
 * Checks the arithmetic band generator for every level and tier. A table fixes the exact draws
 * with their bounds, and the expression text and answer those draws must produce. Each row runs
 * through drawnFrom, so the order and width of draws are pinned as well as the output, and band
 * questions are checked to carry no traps. A second test feeds stretch values outside 0 to 1 and
 * shows, through the bounds the script expects, that each acts as the nearest end of that range.
 */
#include "app/core/domain/questions/band_generator.h"
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

namespace {

// One scripted band run. Draws uses t and f for boolean draws and n:k for an integer draw below n
// returning k. Stretch widens the bounds: in the novice easy rows, stretch 0.5 raises the first
// bound from 7 to 9.
struct BandCase {
    PlayerLevel level;
    QuestionTier tier;
    double stretch;
    const char *draws;
    const char *text;
    double answer;
};

// The draws of each band, in order, with their bounds (the bounds carry the stretched widths).
const BandCase kBandCases[] = {
    {PlayerLevel::novice, QuestionTier::easy, 0, "7:4 7:3", "4 + 3", 7},
    {PlayerLevel::novice, QuestionTier::easy, 0.5, "9:8 3:2", "8 + 2", 10},
    {PlayerLevel::novice, QuestionTier::medium, 0, "13:12 8:5 t", "7 + 5", 12},
    {PlayerLevel::novice, QuestionTier::medium, 0, "13:12 8:5 f", "12 \u2212 5", 7},
    {PlayerLevel::novice, QuestionTier::hard, 0, "31:0 1:0 f", "0 \u2212 0", 0},
    {PlayerLevel::apprentice, QuestionTier::easy, 0, "61:60 37:36 t", "24 + 36", 60},
    {PlayerLevel::apprentice, QuestionTier::medium, 0, "t 5:4 6:5", "10 \u00D7 6", 60},
    {PlayerLevel::apprentice, QuestionTier::medium, 0, "f 49:48 12:11", "68 \u2212 12", 56},
    {PlayerLevel::apprentice, QuestionTier::hard, 0, "t 6:5 6:0", "7 \u00D7 2", 14},
    {PlayerLevel::apprentice, QuestionTier::hard, 0, "f 6:0 6:0", "2 \u00F7 2", 1},
    {PlayerLevel::challenger, QuestionTier::easy, 0, "t 7:6 7:1", "8 \u00D7 3", 24},
    {PlayerLevel::challenger, QuestionTier::easy, 0, "f 7:3 7:0", "10 \u00F7 5", 2},
    {PlayerLevel::challenger, QuestionTier::medium, 0, "t 54:53 5:4", "63 \u00D7 6", 378},
    {PlayerLevel::challenger, QuestionTier::medium, 0, "f 7:6 7:6", "64 \u00F7 8", 8},
    {PlayerLevel::challenger, QuestionTier::hard, 0, "t 7:1 7:2 30:29 t", "(3 \u00D7 4) \u2212 30", -18},
    {PlayerLevel::challenger, QuestionTier::hard, 0, "t 7:1 7:2 30:29 f", "(3 \u00D7 4) + 30", 42},
    {PlayerLevel::challenger, QuestionTier::hard, 0, "f 30:4 30:6 3:0", "5 \u2212 12", -7},
    {PlayerLevel::challenger, QuestionTier::hard, 0, "f 30:4 30:6 3:1", "(-5) + 7", 2},
    {PlayerLevel::challenger, QuestionTier::hard, 0, "f 30:4 30:6 3:2", "(-5) \u2212 7", -12},
    {PlayerLevel::master, QuestionTier::easy, 0, "4:0 t 87:86 f 87:0", "87 + (-1)", 86},
    {PlayerLevel::master, QuestionTier::easy, 0, "4:1 f 87:4 f 87:11", "(-5) \u2212 (-12)", 7},
    {PlayerLevel::master, QuestionTier::easy, 0, "4:2 f 8:2 t 8:6", "(-3) \u00D7 7", -21},
    {PlayerLevel::master, QuestionTier::easy, 1, "4:3 t 12:3 f 12:8", "(-36) \u00F7 4", -9},
    {PlayerLevel::master, QuestionTier::medium, 0, "3:0 54:0 54:1", "11 \u00D7 12", 132},
    {PlayerLevel::master, QuestionTier::medium, 0, "3:1 12:11", "13\u00B2", 169},
    {PlayerLevel::master, QuestionTier::medium, 0, "3:2 30:6 3:0", "14 \u00D7 0.5", 7},
    {PlayerLevel::master, QuestionTier::medium, 0, "3:2 30:6 3:1", "28 \u00D7 0.25", 7},
    {PlayerLevel::master, QuestionTier::medium, 0, "3:2 30:6 3:2", "15 \u00F7 2", 7.5},
    {PlayerLevel::master, QuestionTier::hard, 0, "3:0 12:1 12:2 5:0 5:3 t", "(3 + 4) \u00D7 2", 14},
    {PlayerLevel::master, QuestionTier::hard, 0, "3:0 12:1 12:2 5:0 5:3 f", "(3 \u00D7 2) \u2212 (4 \u00D7 5)", -14},
    {PlayerLevel::master, QuestionTier::hard, 0, "3:1 12:10", "\u221A144", 12},
    {PlayerLevel::master, QuestionTier::hard, 0, "3:2 3:1 12:4", "25% of 20", 5},
    {PlayerLevel::master, QuestionTier::hard, 1, "3:2 3:0 20:19", "10% of 200", 20},
    {PlayerLevel::master, QuestionTier::hard, 1, "3:2 3:2 20:19", "50% of 40", 20},
};

} // namespace

TEST(BandGeneratorTest, EveryBandDrawsInItsOrderAndWritesItsText)
{
    for (const auto &c : kBandCases) {
        SCOPED_TRACE(std::string(c.draws));
        const auto question = drawnFrom(c.draws, [&](RandomSource &r) { return bandQuestion(c.level, c.tier, r, c.stretch); });
        EXPECT_EQ(question.text, QString::fromUtf8(c.text));
        EXPECT_EQ(question.answer, c.answer);
        // Band questions carry no traps, so their wrong answers come from fillers alone.
        EXPECT_TRUE(question.traps.isEmpty());
    }
}

TEST(BandGeneratorTest, StretchOutsideRangeIsClamped)
{
    ScriptedRandom low;
    // Novice easy draws the first addend below 7 at stretch 0 and below 11 at full width. After a
    // first draw of 0, the second bound is 11 in both scripts, just as in the table a first addend
    // of 4 leaves a bound of 7 and 8 leaves 3, keeping the sum within 10.
    low.script("7:0 11:0");
    bandQuestion(PlayerLevel::novice, QuestionTier::easy, low, -2);
    ScriptedRandom high;
    high.script("11:0 11:0");
    bandQuestion(PlayerLevel::novice, QuestionTier::easy, high, 9);
    // Both scripts being used up means each run consumed exactly its two draws with the clamped
    // bounds.
    EXPECT_EQ(low.remaining() + high.remaining(), 0);
}
