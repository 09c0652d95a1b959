#pragma once

#include "app/core/session/auth_user.h"

#include <QDateTime>
#include <QString>

// What the profile card writes for a learner; `now` gives the year when the account's creation time is unknown.
namespace ProfileCardTexts {

inline const QString kPlaceholderEmail = QStringLiteral("learner@vantrel.invalid");

// The display name, or "Scholar Ninja" without one.
QString displayName(const std::optional<AuthUser> &user);
// "<e-mail> • Joined since <year>": the creation time's local year, else the current one; the placeholder
// address without an e-mail.
QString emailLine(const std::optional<AuthUser> &user, const QDateTime &now);
// "3-Day Hot Streak!"
QString streakText(int streak);
// The one row of the activity group.
QString activityLabel(bool isStudent);

} // namespace ProfileCardTexts
