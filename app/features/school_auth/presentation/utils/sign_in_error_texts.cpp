/*
 * Maps a pupil sign-in failure code, or a session end reason, to the sentence the sign-in view
 * shows. For failure codes, the feature's own table is checked first, then the shared common
 * texts, and only then the generic fallback. As a result, any code other than "ACCOUNT_LOCKED"
 * produces some text.
 */
#include "app/features/school_auth/presentation/utils/sign_in_error_texts.h"

#include <array>
#include <utility>

namespace {

const QString kFallback = QStringLiteral("Something went wrong. Try again.");

// Linear scan over (code, UTF-8 text) pairs; the first key equal to `code` wins, and no match
// gives none so the caller can try the next source.
std::optional<QString> lookup(const auto &table, const QString &code)
{
    for (const auto &[key, text] : table)
        if (code == QLatin1String(key))
            return QString::fromUtf8(text);
    return std::nullopt;
}

} // namespace

std::optional<QString> schoolSignInErrorText(const std::optional<QString> &code)
{
    static constexpr std::array<std::pair<const char *, const char *>, 8> table{{
        {"INVALID_CREDENTIALS", "Username or PIN is wrong."},
        {"RATE_LIMITED", "Too many sign-in attempts from this network. Wait a few minutes."},
        {"SERVICE_UNAVAILABLE", "Sign-in isn't available right now. If this keeps happening, ask your teacher."},
        {"LAB_DEVICE_REQUIRED", "Sign in on a school computer."},
        {"ACCOUNT_LOCKED_TEACHER", "Ask your teacher to unlock your account."},
        {"VALIDATION_FAILED", "Check your username and PIN, or ask your teacher for help."},
        {"INSTITUTION_NOT_FOUND", "We couldn't find that school. Choose it again."},
        {"SECURE_STORAGE_WRITE", "Sign-in needs secure storage on this computer."},
    }};
    // No code means nothing to show; "ACCOUNT_LOCKED" is left to the lockout countdown, so the two
    // never speak at once.
    if (!code || *code == QStringLiteral("ACCOUNT_LOCKED"))
        return std::nullopt;
    if (auto text = lookup(table, *code))
        return text;
    if (auto text = commonErrorText(code))
        return text;
    // Reached only for codes unknown to both tables, so every other code still gets a sentence.
    return kFallback;
}

std::optional<QString> sessionEndNotice(const std::optional<SessionEndReason> &reason)
{
    if (!reason)
        return std::nullopt;
    switch (*reason) {
    case SessionEndReason::tokenRejected: return QStringLiteral("Your session ended. Sign in again.");
    case SessionEndReason::idle: return QStringLiteral("You were signed out after 15 minutes without activity.");
    case SessionEndReason::restoreFailed:
        return QStringLiteral("We couldn't load your account. Connect to the internet and sign in again.");
    // These reasons fall through to none: the pupil chose them or saw them already.
    case SessionEndReason::signOut:
    case SessionEndReason::error:
    case SessionEndReason::appClosed: break;
    }
    return std::nullopt;
}
