/*
 * Builds the profile card's strings from a user who may be absent, falling back to fixed texts
 * when a value is missing or empty.
 */
#include "app/features/profile/domain/services/profile_card_texts.h"

namespace ProfileCardTexts {

QString displayName(const std::optional<AuthUser> &user)
{
    if (user && user->displayName && !user->displayName->isEmpty())
        return *user->displayName;
    return QStringLiteral("Scholar Ninja");
}

QString emailLine(const std::optional<AuthUser> &user, const QDateTime &now)
{
    const QString email = user && user->email && !user->email->isEmpty() ? *user->email : kPlaceholderEmail;
    // The creation time is turned into local time before taking the year, so an account made just
    // before midnight UTC at year end can show the next year east of UTC.
    const int year = user && user->creationTime && user->creationTime->isValid() ? user->creationTime->toLocalTime().date().year()
                                                                                  : now.toLocalTime().date().year();
    return email + QStringLiteral(" • Joined since ") + QString::number(year);
}

QString streakText(int streak) { return QString::number(streak) + QStringLiteral("-Day Hot Streak!"); }

QString activityLabel(bool isStudent) { return isStudent ? QStringLiteral("Play Classmates") : QStringLiteral("Global Players"); }

} // namespace ProfileCardTexts
