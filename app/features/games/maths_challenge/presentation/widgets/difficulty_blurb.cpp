/*
 * Picks the blurb from three cases, tried in order: algebra for a master learner, algebra for any
 * other level, then every other topic, each split by tier.
 */
#include "app/features/games/maths_challenge/presentation/widgets/difficulty_blurb.h"

QString difficultyBlurb(PlayerLevel level, QuestionTier tier, QuestionTopic topic)
{
    // This check must come before the plain algebra case, which would otherwise also catch master
    // learners.
    if (topic == QuestionTopic::algebra && level == PlayerLevel::master) {
        switch (tier) {
        case QuestionTier::easy: return QStringLiteral("Negatives everywhere: \u22124x + 14 = 10");
        case QuestionTier::medium: return QStringLiteral("Two equations: x + y = 21 and x \u2212 y = 3");
        case QuestionTier::hard: return QStringLiteral("Simultaneous equations with any numbers. Ultimate focus!");
        }
    }
    if (topic == QuestionTopic::algebra) {
        switch (tier) {
        case QuestionTier::easy: return QStringLiteral("Find x: 5x + 1 = 46");
        case QuestionTier::medium: return QStringLiteral("Brackets and x on both sides: 3(x + 4) = 21");
        case QuestionTier::hard: return QStringLiteral("Two equations: y = 5x and x + y = 12");
        }
    }
    switch (tier) {
    case QuestionTier::easy: return QStringLiteral("Simple addition & subtraction. Perfect for warming up!");
    case QuestionTier::medium: return QStringLiteral("Includes multiplication & larger numbers. A real challenge!");
    case QuestionTier::hard: return QStringLiteral("Division, negatives & time pressure. Ultimate focus!");
    }
    // Reached only when the tier matches none of the three named cases.
    return {};
}
