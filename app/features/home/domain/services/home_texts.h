#pragma once

#include "app/core/session/auth_user.h"

#include <optional>

// The words of the home tab that follow from data.
namespace HomeTexts {

// The greeting's name: the display name up to its first blank, "Ninja" without a user or a name.
QString firstName(const std::optional<AuthUser> &user);
// "LIVE NOW" for one live competition, "3 LIVE NOW" for three; empty for none.
QString liveBadge(int liveCount);
// "Live quizzes for <school> and beyond"
QString competitionsLine(const QString &institutionName);
// "Signed in as <name>", or "Signed in" when the name is missing or blank.
QString pupilBarLabel(const std::optional<QString> &name);
// The pupil bar shows only for a pupil on a classroom workstation of a desktop build.
bool pupilBarVisible(bool isDesktop, bool isWorkstation, bool isStudent);

} // namespace HomeTexts
