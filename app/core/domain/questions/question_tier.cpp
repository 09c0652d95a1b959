/*
 * Gives each tier its lower-case name, plus a prefixed form for display.
 */
#include "app/core/domain/questions/question_tier.h"

QString questionTierName(QuestionTier tier)
{
    switch (tier) {
    case QuestionTier::easy: return QStringLiteral("easy");
    case QuestionTier::medium: return QStringLiteral("medium");
    case QuestionTier::hard: return QStringLiteral("hard");
    }
    // Reached only for values outside the enumerators.
    return QStringLiteral("easy");
}

QString questionTierText(QuestionTier tier)
{
    return QStringLiteral("QuestionTier.") + questionTierName(tier);
}
