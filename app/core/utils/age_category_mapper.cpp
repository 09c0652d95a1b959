/*
 * Normalises a stored label to one of four quiz levels. It trims and lower-cases the label, then
 * matches it first against the level names and then against the display labels, which share
 * indexes with the levels.
 */
#include "app/core/utils/age_category_mapper.h"

#include <array>

namespace {
const std::array<QString, 4> kQuizLevels = {QStringLiteral("beginner"), QStringLiteral("intermediate"),
                                            QStringLiteral("advanced"), QStringLiteral("expert")};
const std::array<QString, 4> kLevelLabels = {QStringLiteral("Novice"), QStringLiteral("Apprentice"),
                                             QStringLiteral("Challenger"), QStringLiteral("Master")};
} // namespace

std::optional<QString> AgeCategoryMapper::toQuizLevel(const std::optional<QString> &label)
{
    if (!label)
        return std::nullopt;
    const QString trimmed = label->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lower = trimmed.toLower();
    for (const QString &level : kQuizLevels)
        if (lower == level)
            return level;
    // The arrays are parallel: "  MASTER " trims and lowers to "master", matches label index 3,
    // and gives "expert".
    for (size_t i = 0; i < kLevelLabels.size(); ++i)
        if (kLevelLabels[i].toLower() == lower)
            return kQuizLevels[i];
    return std::nullopt;
}
