/*
 * Decides where a navigation must go instead, from the session, the update gate and the splash
 * flag. globalRedirect checks the update gate first, then hands students to pupilRedirect and
 * everyone else to personalRedirect, each a switch on the session status. stayOr turns being on an
 * allowed path into nullopt and otherwise gives the target.
 */
#include "app/shell/routing/global_redirect.h"

namespace {

const QString splashPath = QStringLiteral("/splash");
const QString homePath = QStringLiteral("/");
const QString loginPath = QStringLiteral("/login");
const QString updateRequiredPath = QStringLiteral("/update-required");
const QString studentOnboardingPath = QStringLiteral("/student-onboarding");
const QString registerInfoPath = QStringLiteral("/register-info");
const QString registerAvatarPath = QStringLiteral("/register-avatar");

std::optional<QString> stayOr(bool stay, const QString &target)
{
    if (stay)
        return std::nullopt;
    return target;
}

std::optional<QString> pupilRedirect(const RedirectInputs &in, const QString &path)
{
    switch (in.session.status) {
    case SessionStatus::authenticating:
        // While authenticating, a student may stay on login or splash; any other path goes to
        // splash.
        return stayOr(path == loginPath || path == splashPath, splashPath);
    case SessionStatus::needsStudentOnboarding:
        return stayOr(path == studentOnboardingPath, studentOnboardingPath);
    case SessionStatus::ready:
        // A ready student stays on the splash until its animation completes; after that, splash,
        // login, register-info and student onboarding all go home.
        if (path == splashPath && !in.splashAnimationComplete)
            return std::nullopt;
        if (path == splashPath || path == loginPath || path == registerInfoPath || path == studentOnboardingPath)
            return homePath;
        return std::nullopt;
    // Statuses not listed, such as unauthenticated or needsAvatar, let a student's navigation
    // through unchanged.
    default:
        return std::nullopt;
    }
}

std::optional<QString> personalRedirect(const RedirectInputs &in, const QString &path, const QUrlQuery &query)
{
    switch (in.session.status) {
    case SessionStatus::unauthenticated:
        if (path == splashPath && !in.splashAnimationComplete)
            return std::nullopt;
        return stayOr(isAuthenticationPath(path), loginPath);
    case SessionStatus::authenticating:
        return stayOr(isAuthenticationPath(path), splashPath);
    case SessionStatus::needsBasicInfo:
        return stayOr(path == registerInfoPath, registerInfoPath);
    case SessionStatus::needsAvatar:
        return stayOr(path == registerAvatarPath, registerAvatarPath);
    case SessionStatus::needsStudentOnboarding:
        // Non-students in this status are never moved by this function.
        return std::nullopt;
    case SessionStatus::ready:
        if (path == splashPath && !in.splashAnimationComplete)
            return std::nullopt;
        if (isAuthenticationPath(path) || path == splashPath || path == registerInfoPath)
            return homePath;
        if (path == registerAvatarPath)
            return stayOr(query.queryItemValue(QStringLiteral("isEditing")) == QStringLiteral("true"), homePath);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool isAuthenticationPath(const QString &path)
{
    return path == loginPath || path == QStringLiteral("/signup") || path == QStringLiteral("/onboard")
        || path == QStringLiteral("/forgot-password");
}

std::optional<QString> globalRedirect(const RedirectInputs &inputs, const QString &path, const QUrlQuery &query)
{
    // The update gate outranks every session rule: while an update is required, every path but the
    // update page goes there.
    if (inputs.updateRequired)
        return stayOr(path == updateRequiredPath, updateRequiredPath);
    // Once no update is required, leaving the update page goes to the splash, which then follows
    // the session rules.
    if (path == updateRequiredPath)
        return splashPath;
    if (inputs.session.isStudent)
        return pupilRedirect(inputs, path);
    // Checked before personalRedirect, whose ready case does not cover the student onboarding
    // path.
    if (inputs.session.status == SessionStatus::ready && path == studentOnboardingPath)
        return homePath;
    return personalRedirect(inputs, path, query);
}
