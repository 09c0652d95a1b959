/*
 * Maps three level labels to their age categories; every other label, empty included, gives
 * "beginner".
 */
#include "app/core/session/level_age_category.h"

QString ageCategoryForLevel(const QString &levelLabel)
{
    // Comparisons are exact and case-sensitive: "apprentice" gives "beginner".
    if (levelLabel == QLatin1String("Apprentice"))
        return QStringLiteral("intermediate");
    if (levelLabel == QLatin1String("Challenger"))
        return QStringLiteral("advanced");
    if (levelLabel == QLatin1String("Master"))
        return QStringLiteral("expert");
    return QStringLiteral("beginner");
}
