/*
 * Text helpers for the home tab; none of them keeps state or does I/O.
 */
#include "app/features/home/domain/services/home_texts.h"

namespace HomeTexts {

QString firstName(const std::optional<AuthUser> &user)
{
    if (!user || !user->displayName || user->displayName->isEmpty())
        return QStringLiteral("Ninja");
    const QString &name = *user->displayName;
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    // Only a space counts as a blank: "Alex Kim" gives "Alex", a name without a space is returned
    // whole, and a leading space gives an empty name.
    return blank < 0 ? name : name.left(blank);
}

QString liveBadge(int liveCount)
{
    if (liveCount <= 0)
        return {};
    if (liveCount == 1)
        return QStringLiteral("LIVE NOW");
    return QStringLiteral("%1 LIVE NOW").arg(liveCount);
}

QString competitionsLine(const QString &institutionName)
{
    return QStringLiteral("Live quizzes for ") + institutionName + QStringLiteral(" and beyond");
}

QString pupilBarLabel(const std::optional<QString> &name)
{
    // A whitespace-only name counts as missing, but a name that is present is shown untrimmed.
    if (!name || name->trimmed().isEmpty())
        return QStringLiteral("Signed in");
    return QStringLiteral("Signed in as ") + *name;
}

bool pupilBarVisible(bool isDesktop, bool isWorkstation, bool isStudent) { return isDesktop && isWorkstation && isStudent; }

} // namespace HomeTexts
