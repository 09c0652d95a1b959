/*
 * Turns the identity service's error replies into IdentityException values. serviceCodeOf pulls
 * the error word out of a JSON reply body, fromServiceCode looks that word up in a fixed table of
 * identity code and plain message, and fromReplyBody chains the two. A word the table lacks ends
 * as a generic "internal-error", so the service's own text never reaches the user. notConfigured
 * builds the error used while no API key is set.
 */
#include "app/platform/identity/identity_error_codes.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Plain C string literals keep the table constant. Each lookup turns them into QString, the code
// as Latin-1 and the message as UTF-8.
struct Mapped {
    const char *code;
    const char *message;
};

// Built once on the first call and shared by every later lookup. Several service words share one
// identity code: INVALID_LOGIN_CREDENTIALS and INVALID_PASSWORD both become "invalid-credential"
// with the same message.
const QHash<QString, Mapped> &table()
{
    static const QHash<QString, Mapped> entries = {
        {QStringLiteral("EMAIL_EXISTS"), {"email-already-in-use", "An account already exists for this email address."}},
        {QStringLiteral("INVALID_LOGIN_CREDENTIALS"), {"invalid-credential", "The email address or password is incorrect."}},
        {QStringLiteral("INVALID_PASSWORD"), {"invalid-credential", "The email address or password is incorrect."}},
        {QStringLiteral("EMAIL_NOT_FOUND"), {"user-not-found", "No account was found for this email address."}},
        {QStringLiteral("USER_NOT_FOUND"), {"user-not-found", "This account no longer exists."}},
        {QStringLiteral("USER_DISABLED"), {"user-disabled", "This account has been disabled."}},
        {QStringLiteral("WEAK_PASSWORD"), {"weak-password", "The password must be at least 6 characters long."}},
        {QStringLiteral("INVALID_EMAIL"), {"invalid-email", "The email address is not valid."}},
        {QStringLiteral("MISSING_EMAIL"), {"invalid-email", "Please enter an email address."}},
        {QStringLiteral("MISSING_PASSWORD"), {"missing-password", "Please enter a password."}},
        {QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"),
         {"too-many-requests", "Too many attempts. Please wait a moment and try again."}},
        {QStringLiteral("OPERATION_NOT_ALLOWED"), {"operation-not-allowed", "This way of signing in is not enabled."}},
        {QStringLiteral("INVALID_IDP_RESPONSE"), {"invalid-credential", "The sign-in with Google could not be verified."}},
        {QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED"),
         {"credential-already-in-use", "This Google account is already linked to another account."}},
        // Our own word for a 200 reply with "needConfirmation": the address belongs to a password account.
        {QStringLiteral("NEED_CONFIRMATION"),
         {"account-exists-with-different-credential", "This email already has an account. Sign in with your password."}},
        {QStringLiteral("INVALID_ID_TOKEN"), {"invalid-user-token", "Your sign-in has expired. Please sign in again."}},
        {QStringLiteral("TOKEN_EXPIRED"), {"user-token-expired", "Your sign-in has expired. Please sign in again."}},
        {QStringLiteral("INVALID_REFRESH_TOKEN"), {"user-token-expired", "Your sign-in has expired. Please sign in again."}},
        {QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"),
         {"requires-recent-login", "Please sign in again to continue."}},
        {QStringLiteral("API_KEY_INVALID"), {"invalid-api-key", "Sign-in is not set up correctly on this computer."}},
        {QStringLiteral("PROJECT_NOT_FOUND"), {"invalid-api-key", "Sign-in is not set up correctly on this computer."}},
    };
    return entries;
}

} // namespace

IdentityException IdentityErrorCodes::fromServiceCode(const QString &serviceCode)
{
    // An exact, case-sensitive match on the whole word.
    const auto it = table().constFind(serviceCode);
    if (it != table().cend())
        return IdentityException(QString::fromLatin1(it->code), QString::fromUtf8(it->message));
    // Handles a reply whose message is a sentence rather than an error word. It goes through the
    // API_KEY_INVALID entry, so it gets that entry's code and message, and the recursion ends
    // because that key is in the table.
    if (serviceCode.startsWith(QStringLiteral("API key not valid")))
        return fromServiceCode(QStringLiteral("API_KEY_INVALID"));
    // Any other word, the empty one included, gets this generic error.
    return IdentityException(QStringLiteral("internal-error"), QStringLiteral("Authentication failed"));
}

QString IdentityErrorCodes::serviceCodeOf(const QByteArray &body)
{
    // A body that is not JSON, is not an object or has no "error" gives an undefined value here,
    // and the chain below then yields an empty string instead of failing.
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error"));
    // A missing or non-string "message" also becomes empty. A message with no " : " separator is
    // returned whole, trimmed.
    const QString message = error.toObject().value(QStringLiteral("message")).toString();
    // "WEAK_PASSWORD : Password should be at least 6 characters" carries its detail after " : ".
    return message.section(QStringLiteral(" : "), 0, 0).trimmed();
}

IdentityException IdentityErrorCodes::fromReplyBody(const QByteArray &body)
{
    return fromServiceCode(serviceCodeOf(body));
}

IdentityException IdentityErrorCodes::notConfigured()
{
    // Shares the "invalid-api-key" code with the API_KEY_INVALID entry but has its own message, so
    // callers can tell a missing key from a refused one only by the text.
    return IdentityException(QStringLiteral("invalid-api-key"), QStringLiteral("Sign-in is not set up on this computer."));
}
