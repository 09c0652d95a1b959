#include "app/shell/routing/global_redirect.h"

namespace {

const QString splash = QStringLiteral("/splash");
const QString home = QStringLiteral("/");
const QString login = QStringLiteral("/login");
const QString updateRequired = QStringLiteral("/update-required");
const QString studentOnboarding = QStringLiteral("/student-onboarding");
const QString registerInfo = QStringLiteral("/register-info");
const QString registerAvatar = QStringLiteral("/register-avatar");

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
        return stayOr(path == login || path == splash, splash);
    case SessionStatus::needsStudentOnboarding:
        return stayOr(path == studentOnboarding, studentOnboarding);
    case SessionStatus::ready:
        if (path == splash && !in.splashAnimationComplete)
            return std::nullopt;
        if (path == splash || path == login || path == registerInfo || path == studentOnboarding)
            return home;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<QString> personalRedirect(const RedirectInputs &in, const QString &path, const QUrlQuery &query)
{
    switch (in.session.status) {
    case SessionStatus::unauthenticated:
        if (path == splash && !in.splashAnimationComplete)
            return std::nullopt;
        return stayOr(isAuthenticationPath(path), login);
    case SessionStatus::authenticating:
        return stayOr(isAuthenticationPath(path), splash);
    case SessionStatus::needsBasicInfo:
        return stayOr(path == registerInfo, registerInfo);
    case SessionStatus::needsAvatar:
        return stayOr(path == registerAvatar, registerAvatar);
    case SessionStatus::needsStudentOnboarding:
        return std::nullopt;
    case SessionStatus::ready:
        if (path == splash && !in.splashAnimationComplete)
            return std::nullopt;
        if (isAuthenticationPath(path) || path == splash || path == registerInfo)
            return home;
        if (path == registerAvatar)
            return stayOr(query.queryItemValue(QStringLiteral("isEditing")) == QStringLiteral("true"), home);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool isAuthenticationPath(const QString &path)
{
    return path == login || path == QStringLiteral("/signup") || path == QStringLiteral("/onboard")
        || path == QStringLiteral("/forgot-password");
}

std::optional<QString> globalRedirect(const RedirectInputs &inputs, const QString &path, const QUrlQuery &query)
{
    if (inputs.updateRequired)
        return stayOr(path == updateRequired, updateRequired);
    if (path == updateRequired)
        return splash;
    if (inputs.session.isStudent)
        return pupilRedirect(inputs, path);
    if (inputs.session.status == SessionStatus::ready && path == studentOnboarding)
        return home;
    return personalRedirect(inputs, path, query);
}
