/*
 * Turns levels into their stored names and turns stored profile texts back into a level. The age
 * category is tried first, then the fallback text.
 */
#include "app/core/domain/questions/player_level.h"

#include "app/core/utils/age_category_mapper.h"

#include <QStringList>

QString playerLevelName(PlayerLevel level)
{
    switch (level) {
    case PlayerLevel::novice: return QStringLiteral("novice");
    case PlayerLevel::apprentice: return QStringLiteral("apprentice");
    case PlayerLevel::challenger: return QStringLiteral("challenger");
    case PlayerLevel::master: return QStringLiteral("master");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("novice");
}

QString playerLevelText(PlayerLevel level)
{
    return QStringLiteral("PlayerLevel.") + playerLevelName(level);
}

PlayerLevel playerLevelFromStored(const std::optional<QString> &primary, const std::optional<QString> &fallback)
{
    auto quizLevel = AgeCategoryMapper::toQuizLevel(primary);
    // The fallback is consulted only when the primary text yields no quiz level.
    if (!quizLevel)
        quizLevel = AgeCategoryMapper::toQuizLevel(fallback);
    if (!quizLevel)
        return PlayerLevel::novice;
    static const QStringList order = {QStringLiteral("beginner"), QStringLiteral("intermediate"),
                                      QStringLiteral("advanced"), QStringLiteral("expert")};
    // "beginner" at index 0 and any unlisted text (indexOf gives -1) both end up at novice.
    switch (order.indexOf(*quizLevel)) {
    case 1: return PlayerLevel::apprentice;
    case 2: return PlayerLevel::challenger;
    case 3: return PlayerLevel::master;
    default: return PlayerLevel::novice;
    }
}
