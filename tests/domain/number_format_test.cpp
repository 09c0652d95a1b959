/*
 * Pins the text produced by NumberFormat's shortest, fixed and fixedTiesAway formatters and by
 * formatAnswer, covering negative zero, NaN, infinities and values far from a tidy decimal. fixed
 * rounds exact ties to even while fixedTiesAway rounds them away from zero. Values that are not
 * stored exactly round by their stored value under both, as 0.35 and 0.45 show.
 */
#include "app/core/domain/questions/arithmetic_question.h"
#include "app/core/utils/number_format.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumberFormatTest, ShortestAndFixedTable)
{
    struct Case {
        double value;
        const char *shortest;
        const char *fixed2;
    };
    const Case cases[] = {
        {25.0, "25", "25.00"},
        {12.5, "12.5", "12.50"},
        {7.25, "7.25", "7.25"},
        {-7.0, "-7", "-7.00"},
        {-0.0, "0", "0.00"},
        {0.1, "0.1", "0.10"},
        {0.1 + 0.2, "0.30000000000000004", "0.30"},
        {0.0001, "0.0001", "0.00"},
        {1e21, "1000000000000000000000", "1000000000000000000000.00"},
        {2.675, "2.675", "2.67"}, // 2.675 is stored just below, so it rounds down
        {-0.001, "-0.001", "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NumberFormat::shortest(c.value), QString::fromLatin1(c.shortest)) << c.shortest;
        EXPECT_EQ(NumberFormat::fixed(c.value, 2), QString::fromLatin1(c.fixed2)) << c.fixed2;
    }
    // An exact tie with no decimals goes to the even 2; fixedTiesAway gives 3 for the same value
    // below.
    EXPECT_EQ(NumberFormat::fixed(2.5, 0), QStringLiteral("2"));
    // Rounding 9.96 to one place carries into a new leading digit.
    EXPECT_EQ(NumberFormat::fixed(9.96, 1), QStringLiteral("10.0"));
}

TEST(NumberFormatTest, OneDecimalTiesAwayFromZeroBesideTiesToEven)
{
    struct Case {
        double value;
        const char *tiesAway;
        const char *tiesEven;
    };
    const Case cases[] = {
        {0.25, "0.3", "0.2"},   // an exact tie
        {-0.25, "-0.3", "-0.2"},
        {1.25, "1.3", "1.2"},
        {0.75, "0.8", "0.8"},
        {0.35, "0.3", "0.3"},   // stored just below the half
        {0.45, "0.5", "0.5"},   // stored just above the half
        {0.15, "0.1", "0.1"},
        {9.95, "9.9", "9.9"},
        {99.95, "100.0", "100.0"}, // the carry reaches a new leading digit
        {9.96, "10.0", "10.0"},
        {-0.05, "-0.1", "-0.1"},
        {-0.04, "0.0", "0.0"},  // no negative zero
        {1.0 / 3.0, "0.3", "0.3"},
        {12.0, "12.0", "12.0"},
        {1e21, "1000000000000000000000.0", "1000000000000000000000.0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NumberFormat::fixedTiesAway(c.value, 1), QString::fromLatin1(c.tiesAway)) << c.value;
        EXPECT_EQ(NumberFormat::fixed(c.value, 1), QString::fromLatin1(c.tiesEven)) << c.value;
    }
    EXPECT_EQ(NumberFormat::fixedTiesAway(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(NumberFormat::fixedTiesAway(-2.5, 0), QStringLiteral("-3"));
    EXPECT_EQ(NumberFormat::fixedTiesAway(0.4, 0), QStringLiteral("0"));
    EXPECT_EQ(NumberFormat::fixedTiesAway(9.5, 0), QStringLiteral("10"));
    // 0.125 is exactly representable, so this is a true tie at two places and it rounds up to
    // 0.13.
    EXPECT_EQ(NumberFormat::fixedTiesAway(0.125, 2), QStringLiteral("0.13"));
}

TEST(FormatAnswerTest, WholeValuesLoseTheirPointAndNegativesUseHyphenMinus)
{
    // 12.5 and 7.25 keep exactly their own digits, so no fixed number of places is applied to
    // non-whole values.
    EXPECT_EQ(formatAnswer(25.0), QStringLiteral("25"));
    EXPECT_EQ(formatAnswer(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(formatAnswer(7.25), QStringLiteral("7.25"));
    EXPECT_EQ(formatAnswer(-7.0), QStringLiteral("-7"));
    EXPECT_EQ(formatAnswer(-0.5), QStringLiteral("-0.5"));
    EXPECT_EQ(formatAnswer(0.0), QStringLiteral("0"));
}
