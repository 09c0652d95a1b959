/*
 * Checks that AgeCategoryMapper::toQuizLevel trims and case-folds a label and maps several
 * synonyms onto four quiz levels. It yields no level for an unknown, blank, null or absent label.
 */
#include "app/core/utils/age_category_mapper.h"

#include <gtest/gtest.h>

TEST(AgeCategoryMapperTest, MapsLabelsAndLevels)
{
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
        {QStringLiteral("  Challenger "), QStringLiteral("advanced")},
        {QStringLiteral("EXPERT"), QStringLiteral("expert")},
        {QStringLiteral("beginner"), QStringLiteral("beginner")},
        {QStringLiteral("Intermediate"), QStringLiteral("intermediate")},
        {QStringLiteral("novice"), QStringLiteral("beginner")},
        {QStringLiteral("Apprentice"), QStringLiteral("intermediate")},
        {QStringLiteral("MASTER"), QStringLiteral("expert")},
        {QStringLiteral("Grandmaster"), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[label, level] : cases)
        EXPECT_EQ(AgeCategoryMapper::toQuizLevel(label), level) << label.value_or("<none>").toStdString();
}
