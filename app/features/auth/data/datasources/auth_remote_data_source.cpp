/*
 * Talks to the identity service and the backend for one personal account. Email sign-in, sign-up,
 * password reset and sign-out pass straight to the identity client, while the backend login and
 * the token update go through the API client. Google sign-in and Google re-authentication first
 * fetch a browser credential and turn every kind of cancellation into one exception type. Account
 * deletion re-authenticates, then removes the backend account and then the identity account.
 */
#include "app/features/auth/data/datasources/auth_remote_data_source.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

namespace {
// A backend that never answers the login ends in the network error instead of an endless wait.
constexpr std::chrono::seconds kAuthRemoteLoginReceiveTimeout{30};
// Provider ids matched against the user's provider list in deleteAccount.
const QString kPasswordProvider = QStringLiteral("password");
const QString kGoogleProvider = QStringLiteral("google.com");
const QString kAppleProvider = QStringLiteral("apple.com");
} // namespace

AuthRemoteDataSource::AuthRemoteDataSource(std::shared_ptr<IdentityClient> identity, std::shared_ptr<APIClient> api,
                                           std::shared_ptr<DesktopGoogleSignIn> google)
    : identity_(std::move(identity)), api_(std::move(api)), google_(std::move(google))
{
}

QCoro::Task<QJsonValue> AuthRemoteDataSource::loginToBackend(LoginPayload payload)
{
    const QString path = QStringLiteral("/auth/login");
    const QJsonObject body = toJson(payload);
    RequestOptions options;
    options.receiveTimeout = kAuthRemoteLoginReceiveTimeout;
    auto call = api_->post(path, body, options);
    const QJsonValue reply = co_await std::move(call);
    co_return reply;
}

QCoro::Task<void> AuthRemoteDataSource::updateFcmToken(QString token)
{
    std::exception_ptr error;
    try {
        const QString path = QStringLiteral("/auth/fcm-token");
        const QJsonObject body{{QStringLiteral("fcmToken"), token}};
        auto call = api_->patch(path, body);
        co_await std::move(call);
    } catch (...) {
        error = std::current_exception();
    }
    // Any failure, including a rejected request, is only logged at debug level, so a failed token
    // update never fails the caller.
    if (error)
        AppLogger::d(QStringLiteral("updateFcmToken failed: ") + exceptionText(error));
}

QCoro::Task<void> AuthRemoteDataSource::signInWithEmail(QString email, QString password)
{
    co_await identity_->signInWithPassword(std::move(email), std::move(password));
}

QCoro::Task<void> AuthRemoteDataSource::signUpWithEmail(QString email, QString password)
{
    co_await identity_->signUp(std::move(email), std::move(password));
}

// Rethrows the stored exception to test its type. The two cancellation types match directly and an
// IdentityException matches by its code. Anything left, including an IdentityException with
// another code, falls back to a case-insensitive "cancel" in its text, so a code of "popup_closed"
// with the text "User cancelled" still counts.
bool AuthRemoteDataSource::isCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SignInCancelledException &) {
        return true;
    } catch (const ReauthenticationCancelledException &) {
        return true;
    } catch (const IdentityException &e) {
        if (e.code() == QStringLiteral("sign_in_canceled") || e.code() == QStringLiteral("CANCELED")
            || e.code().contains(QStringLiteral("cancel"), Qt::CaseInsensitive))
            return true;
    } catch (...) {
    }
    return exceptionText(error).contains(QStringLiteral("cancel"), Qt::CaseInsensitive);
}

QCoro::Task<std::optional<GoogleCredential>> AuthRemoteDataSource::googleCredential()
{
    // Without a Google sign-in object there is no credential, and callers treat that as a
    // cancellation.
    if (!google_)
        co_return std::nullopt;
    const std::optional<GoogleCredential> credential = co_await google_->credential();
    co_return credential;
}

QCoro::Task<void> AuthRemoteDataSource::signInWithGoogle()
{
    std::exception_ptr error;
    try {
        const std::optional<GoogleCredential> credential = co_await googleCredential();
        if (!credential)
            throw SignInCancelledException();
        co_await identity_->signInWithGoogle(*credential);
    } catch (...) {
        error = std::current_exception();
    }
    // Every failure, including the empty-credential case thrown above, is classified here once:
    // cancellations become SignInCancelledException and other errors are rethrown unchanged.
    if (!error)
        co_return;
    if (isCancellation(error))
        throw SignInCancelledException();
    std::rethrow_exception(error);
}

QCoro::Task<void> AuthRemoteDataSource::sendPasswordResetEmail(QString email)
{
    co_await identity_->sendPasswordResetEmail(std::move(email));
}

QCoro::Task<void> AuthRemoteDataSource::signOut()
{
    co_await identity_->signOut();
}

QCoro::Task<void> AuthRemoteDataSource::deleteAccount(std::optional<QString> password)
{
    const std::optional<IdentityUser> user = identity_->currentUser();
    if (!user)
        throw UnauthenticatedException();

    // Providers are tried in this order, so an account linked to both a password and Google
    // re-authenticates by password; an account with none of the three skips re-authentication.
    if (user->providerIds.contains(kPasswordProvider)) {
        if (!password || password->isEmpty())
            throw InvalidCredentialsException();
        // An account without an email passes an empty string to re-authentication.
        const QString email = user->email.value_or(QString());
        auto reauthenticate = identity_->reauthenticateWithPassword(email, *password);
        co_await std::move(reauthenticate);
    } else if (user->providerIds.contains(kGoogleProvider)) {
        std::exception_ptr error;
        try {
            const std::optional<GoogleCredential> credential = co_await googleCredential();
            if (!credential)
                throw ReauthenticationCancelledException();
            co_await identity_->reauthenticateWithGoogle(*credential);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            if (isCancellation(error))
                throw ReauthenticationCancelledException();
            std::rethrow_exception(error);
        }
    } else if (user->providerIds.contains(kAppleProvider)) {
        // Sign in with Apple does not exist on this platform.
        throw AppleAuthorizationException(QStringLiteral("notSupported"),
                                          QStringLiteral("Sign in with Apple is not supported on this device."));
    }

    // The backend account is removed first; if that call throws, the identity account is left in
    // place.
    const QString path = QStringLiteral("/user/account");
    auto remove = api_->del(path);
    co_await std::move(remove);
    co_await identity_->deleteUser();
}
