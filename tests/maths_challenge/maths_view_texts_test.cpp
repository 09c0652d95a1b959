/*
 * Checks three pure text helpers of the maths views: answer labels, rounded accuracy percentages
 * and difficulty blurbs chosen by level, tier and topic.
 */
#include "app/features/games/maths_challenge/presentation/widgets/difficulty_blurb.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"

#include <gtest/gtest.h>

TEST(MathsViewTextsTest, AnswerLabelsUseTheTypographicMinusOnlyForALeadingNegative)
{
    // Only a leading "-" followed by a digit becomes U+2212. A lone "-", "-x" and an inner minus
    // as in "5-3" are left as they are.
    const std::pair<QString, QString> cases[] = {
        {"-5", "\u22125"}, {"-12.5", "\u221212.5"}, {"5-3", "5-3"}, {"-", "-"}, {"-x", "-x"}, {"7", "7"}, {"", ""},
    };
    for (const auto &[answer, label] : cases)
        EXPECT_EQ(mathAnswerLabel(answer), label) << answer.toStdString();
}

TEST(MathsViewTextsTest, AccuracyRoundsHalvesAwayFromZero)
{
    const struct {
        int correct;
        int total;
        int percent;
    } cases[] = {{7, 10, 70}, {2, 3, 67}, {1, 8, 13}, {0, 0, 0}, {10, 10, 100}, {1, 3, 33}};
    for (const auto &c : cases)
        EXPECT_EQ(resultsAccuracy(SessionStats{.correctCount = c.correct, .totalProblems = c.total}), c.percent)
            << c.correct << "/" << c.total;
}

TEST(MathsViewTextsTest, DifficultyBlurbsFollowTopicAndLevel)
{
    // The same tier gives different text per topic and level. Master easy algebra, for instance,
    // already shows negatives.
    EXPECT_EQ(difficultyBlurb(PlayerLevel::master, QuestionTier::easy, QuestionTopic::algebra),
              "Negatives everywhere: \u22124x + 14 = 10");
    EXPECT_EQ(difficultyBlurb(PlayerLevel::challenger, QuestionTier::hard, QuestionTopic::algebra),
              "Two equations: y = 5x and x + y = 12");
    EXPECT_EQ(difficultyBlurb(PlayerLevel::master, QuestionTier::medium, QuestionTopic::arithmetic),
              "Includes multiplication & larger numbers. A real challenge!");
    EXPECT_EQ(difficultyBlurb(PlayerLevel::novice, QuestionTier::hard, QuestionTopic::arithmetic),
              "Division, negatives & time pressure. Ultimate focus!");
}
