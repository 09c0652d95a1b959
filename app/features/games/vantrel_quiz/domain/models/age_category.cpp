/*
 * Maps each age category to its wire name and quiz length, and turns a name back into its
 * category.
 */
#include "app/features/games/vantrel_quiz/domain/models/age_category.h"

QString ageCategoryName(AgeCategory category)
{
    switch (category) {
    case AgeCategory::beginner: return QStringLiteral("beginner");
    case AgeCategory::intermediate: return QStringLiteral("intermediate");
    case AgeCategory::advanced: return QStringLiteral("advanced");
    case AgeCategory::expert: return QStringLiteral("expert");
    }
    // Reached only for a value outside the four enumerators, which then reads as beginner.
    return QStringLiteral("beginner");
}

std::optional<AgeCategory> ageCategoryFromName(const QString &name)
{
    // The match goes through ageCategoryName, so both directions stay in step; it is exact and
    // case-sensitive, e.g. "Expert" gives none.
    for (AgeCategory c : {AgeCategory::beginner, AgeCategory::intermediate, AgeCategory::advanced, AgeCategory::expert})
        if (ageCategoryName(c) == name)
            return c;
    return std::nullopt;
}

int ageCategoryDurationSeconds(AgeCategory category)
{
    switch (category) {
    case AgeCategory::beginner: return 600;
    case AgeCategory::intermediate: return 900;
    case AgeCategory::advanced: return 1200;
    case AgeCategory::expert: return 1500;
    }
    return 600;
}
