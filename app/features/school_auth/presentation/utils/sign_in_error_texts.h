#pragma once

#include "app/core/session/session_state.h"

#include <QString>

#include <optional>

// Texts of the four common error codes (exact, case-sensitive); none for any other code.
std::optional<QString> commonErrorText(const std::optional<QString> &code);

// The pupil sign-in form's text for a failure code; none without a code and for "ACCOUNT_LOCKED" (the
// lockout notice speaks instead).
std::optional<QString> schoolSignInErrorText(const std::optional<QString> &code);

// The common text of `code`, else "Something went wrong. Try again." (school search, onboarding save).
QString commonErrorTextOrFallback(const std::optional<QString> &code);

// The sign-in view's notice of why the previous session ended; none for a sign-out, an error, a closed
// window or no reason.
std::optional<QString> sessionEndNotice(const std::optional<SessionEndReason> &reason);
