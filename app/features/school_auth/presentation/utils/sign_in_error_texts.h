#pragma once

#include "app/core/session/session_state.h"
#include "app/core/utils/common_error_text.h"

#include <QString>

#include <optional>

// The pupil sign-in form's text for a failure code; none without a code and for "ACCOUNT_LOCKED" (the
// lockout notice speaks instead).
std::optional<QString> schoolSignInErrorText(const std::optional<QString> &code);

// The sign-in view's notice of why the previous session ended; none for a sign-out, an error, a closed
// window or no reason.
std::optional<QString> sessionEndNotice(const std::optional<SessionEndReason> &reason);
