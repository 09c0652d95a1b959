/*
 * Table-driven check of globalRedirect, the function that decides whether the shell stays on its
 * current location or moves to another path. Each RedirectCase sets the session status, the pupil
 * flag, whether the splash animation has finished and whether an update is required. The test
 * turns these into RedirectInputs, splits the location into path and query, and calls
 * globalRedirect. It then compares the answer with the case's expected target, where a null target
 * means the shell stays.
 */
#include "app/shell/routing/global_redirect.h"

#include <gtest/gtest.h>

namespace {

using S = SessionStatus;

// One row of the table: pupil becomes session.isStudent, splashDone becomes
// splashAnimationComplete, gate becomes updateRequired.
struct RedirectCase {
    bool pupil;
    SessionStatus status;
    bool splashDone;
    bool gate;
    // A path that may carry a query after '?', as in "/register-avatar?isEditing=true".
    const char *location;
    const char *expected; // nullptr: stay
};

// Lets gtest print a failing row readably; the status is cast to int so the enum prints as a
// number.
std::ostream &operator<<(std::ostream &os, const RedirectCase &c)
{
    return os << (c.pupil ? "pupil " : "personal ") << int(c.status) << " splash=" << c.splashDone
              << " gate=" << c.gate << " " << c.location;
}

// The fixture adds nothing; it only binds RedirectCase as the parameter type.
class GlobalRedirectTable : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(GlobalRedirectTable, DecidesStayOrTarget)
{
    const RedirectCase &c = GetParam();
    RedirectInputs in;
    in.session.status = c.status;
    in.session.isStudent = c.pupil;
    // Only the unauthenticated status leaves userId empty, so every other status comes with a user
    // "u1", as a real session would.
    in.session.userId = c.status == S::unauthenticated ? std::nullopt : std::optional<QString>(QStringLiteral("u1"));
    in.splashAnimationComplete = c.splashDone;
    in.updateRequired = c.gate;
    const QString location = QString::fromUtf8(c.location);
    // The location is split at its first '?': "/register-avatar?isEditing=true" gives the path
    // "/register-avatar" and the query "isEditing=true". Without a '?', the whole string is the
    // path and the query is empty.
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    const QString path = q < 0 ? location : location.left(q);
    const QUrlQuery query(q < 0 ? QString() : location.mid(q + 1));
    const std::optional<QString> result = globalRedirect(in, path, query);
    // The failure message is built only when the assertion fails, so result-> is dereferenced only
    // when a value is present.
    if (c.expected == nullptr)
        EXPECT_FALSE(result.has_value()) << "went to " << result->toStdString();
    else
        EXPECT_EQ(result.value_or(QStringLiteral("<stay>")), QString::fromUtf8(c.expected));
}

// P marks a personal account or nobody signed in, since the flag only sets isStudent.
constexpr bool P = false; // personal (or nobody)
constexpr bool St = true; // pupil

// Rows are grouped in the order the rules take effect. For example, the update gate redirects even
// "/login" while unauthenticated, and "/login/" and "/LOGIN" are not taken as the login page. For
// "/register-avatar" when ready, only the exact query value "true" keeps the page; "1" and "TRUE"
// go to "/".
INSTANTIATE_TEST_SUITE_P(
    Rules, GlobalRedirectTable,
    ::testing::Values(
        // 1. update gate wins over everything
        RedirectCase{P, S::ready, true, true, "/update-required", nullptr},
        RedirectCase{P, S::ready, true, true, "/", "/update-required"},
        RedirectCase{P, S::unauthenticated, true, true, "/login", "/update-required"},
        RedirectCase{St, S::authenticating, false, true, "/splash", "/update-required"},
        // 2. the update screen without the gate
        RedirectCase{P, S::ready, true, false, "/update-required", "/splash"},
        RedirectCase{St, S::ready, true, false, "/update-required", "/splash"},
        // 3.1 pupil authenticating
        RedirectCase{St, S::authenticating, false, false, "/login", nullptr},
        RedirectCase{St, S::authenticating, false, false, "/splash", nullptr},
        RedirectCase{St, S::authenticating, true, false, "/", "/splash"},
        RedirectCase{St, S::authenticating, true, false, "/signup", "/splash"},
        // 3.2 pupil onboarding
        RedirectCase{St, S::needsStudentOnboarding, true, false, "/student-onboarding", nullptr},
        RedirectCase{St, S::needsStudentOnboarding, true, false, "/", "/student-onboarding"},
        RedirectCase{St, S::needsStudentOnboarding, false, false, "/splash", "/student-onboarding"},
        // 3.3 pupil ready
        RedirectCase{St, S::ready, false, false, "/splash", nullptr},
        RedirectCase{St, S::ready, true, false, "/splash", "/"},
        RedirectCase{St, S::ready, true, false, "/login", "/"},
        RedirectCase{St, S::ready, false, false, "/login", "/"},
        RedirectCase{St, S::ready, true, false, "/register-info", "/"},
        RedirectCase{St, S::ready, true, false, "/student-onboarding", "/"},
        RedirectCase{St, S::ready, true, false, "/signup", nullptr},
        RedirectCase{St, S::ready, true, false, "/game/zuno", nullptr},
        // 3.4 pupil in a personal-only status: left alone
        RedirectCase{St, S::needsBasicInfo, true, false, "/", nullptr},
        // 4. personal ready on the pupil onboarding
        RedirectCase{P, S::ready, true, false, "/student-onboarding", "/"},
        RedirectCase{P, S::ready, false, false, "/student-onboarding", "/"},
        // 5. unauthenticated
        RedirectCase{P, S::unauthenticated, false, false, "/splash", nullptr},
        RedirectCase{P, S::unauthenticated, true, false, "/splash", "/login"},
        RedirectCase{P, S::unauthenticated, true, false, "/login", nullptr},
        RedirectCase{P, S::unauthenticated, true, false, "/signup", nullptr},
        RedirectCase{P, S::unauthenticated, true, false, "/onboard", nullptr},
        RedirectCase{P, S::unauthenticated, true, false, "/forgot-password", nullptr},
        RedirectCase{P, S::unauthenticated, false, false, "/", "/login"},
        RedirectCase{P, S::unauthenticated, true, false, "/student-onboarding", "/login"},
        RedirectCase{P, S::unauthenticated, true, false, "/login/", "/login"},
        RedirectCase{P, S::unauthenticated, true, false, "/LOGIN", "/login"},
        // authenticating
        RedirectCase{P, S::authenticating, true, false, "/login", nullptr},
        RedirectCase{P, S::authenticating, true, false, "/onboard", nullptr},
        RedirectCase{P, S::authenticating, true, false, "/splash", "/splash"},
        RedirectCase{P, S::authenticating, true, false, "/", "/splash"},
        // registration steps
        RedirectCase{P, S::needsBasicInfo, true, false, "/register-info", nullptr},
        RedirectCase{P, S::needsBasicInfo, true, false, "/", "/register-info"},
        RedirectCase{P, S::needsBasicInfo, true, false, "/register-avatar", "/register-info"},
        RedirectCase{P, S::needsAvatar, true, false, "/register-avatar", nullptr},
        RedirectCase{P, S::needsAvatar, true, false, "/register-avatar?isEditing=true", nullptr},
        RedirectCase{P, S::needsAvatar, true, false, "/register-info", "/register-avatar"},
        // a personal state with the pupil onboarding status: stay
        RedirectCase{P, S::needsStudentOnboarding, true, false, "/", nullptr},
        // ready
        RedirectCase{P, S::ready, false, false, "/splash", nullptr},
        RedirectCase{P, S::ready, true, false, "/splash", "/"},
        RedirectCase{P, S::ready, true, false, "/login", "/"},
        RedirectCase{P, S::ready, false, false, "/signup", "/"},
        RedirectCase{P, S::ready, true, false, "/register-info", "/"},
        RedirectCase{P, S::ready, true, false, "/register-avatar?isEditing=true", nullptr},
        RedirectCase{P, S::ready, true, false, "/register-avatar", "/"},
        RedirectCase{P, S::ready, true, false, "/register-avatar?isEditing=1", "/"},
        RedirectCase{P, S::ready, true, false, "/register-avatar?isEditing=TRUE", "/"},
        RedirectCase{P, S::ready, true, false, "/", nullptr},
        RedirectCase{P, S::ready, true, false, "/no-such-page", nullptr}));

} // namespace
