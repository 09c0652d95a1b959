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
    EXPECT_EQ(NumberFormat::fixed(2.5, 0), QStringLiteral("2"));
    EXPECT_EQ(NumberFormat::fixed(9.96, 1), QStringLiteral("10.0"));
}

TEST(FormatAnswerTest, WholeValuesLoseTheirPointAndNegativesUseHyphenMinus)
{
    EXPECT_EQ(formatAnswer(25.0), QStringLiteral("25"));
    EXPECT_EQ(formatAnswer(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(formatAnswer(7.25), QStringLiteral("7.25"));
    EXPECT_EQ(formatAnswer(-7.0), QStringLiteral("-7"));
    EXPECT_EQ(formatAnswer(-0.5), QStringLiteral("-0.5"));
    EXPECT_EQ(formatAnswer(0.0), QStringLiteral("0"));
}
