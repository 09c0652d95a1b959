/*
 * Implements the repository over the remote data source, the local database, a reachability check
 * and an optional notification service. Each result-returning operation runs inside
 * exceptionWrapper, which turns a thrown exception into a failure result, and all but sign-out
 * first await requireConnection inside that wrapper. A stream of the signed-in user is seeded at
 * construction and then fed by the identity client's user changes.
 */
#include "app/features/auth/data/repositories/auth_repository_impl.h"

#include "app/core/db/user_profile_writer.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/exception_wrapper.h"
#include "app/core/db/daos/user_dao.h"

namespace {
// Maps an absent identity user to an absent account user, so a sign-out shows up as nullopt on the
// stream.
std::optional<AuthUser> mapUser(const std::optional<IdentityUser> &user)
{
    if (!user)
        return std::nullopt;
    return AuthRepositoryImpl::fromIdentity(*user);
}
} // namespace

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<AppDatabase> database,
                                       std::shared_ptr<INetworkInfo> network, NotificationService *notifications)
    : remote_(std::move(remote)), database_(std::move(database)), network_(std::move(network)), notifications_(notifications),
      authStateChanges_(mapUser(remote_->currentUser()))
{
    // The identity stream replays its current value first; that one is already held.
    auto skipFirst = std::make_shared<bool>(true);
    identitySubscription_ = remote_->identity()->userChanges().listen(
        [this, skipFirst](const std::optional<IdentityUser> &user) {
            // Only the first emission is checked, because std::exchange clears the flag. That
            // emission is dropped only when it equals the value held since construction; a
            // differing first value, and every later one, is added.
            if (std::exchange(*skipFirst, false) && mapUser(user) == authStateChanges_.value().value_or(std::nullopt))
                return;
            authStateChanges_.add(mapUser(user));
        });
}

// Copies uid, email, display name, photo URL and creation time; any other AuthUser field keeps its
// default.
AuthUser AuthRepositoryImpl::fromIdentity(const IdentityUser &user)
{
    AuthUser result;
    result.uid = user.uid;
    result.email = user.email;
    result.displayName = user.displayName;
    result.photoUrl = user.photoUrl;
    result.creationTime = user.creationTime;
    return result;
}

std::optional<AuthUser> AuthRepositoryImpl::currentUser() const
{
    return mapUser(remote_->currentUser());
}

QCoro::Task<void> AuthRepositoryImpl::requireConnection()
{
    const bool connected = co_await network_->isConnected();
    // The thrown SocketException is turned into a failure by exceptionWrapper in every caller.
    if (!connected)
        throw SocketException(QStringLiteral("No Internet Connection"));
}

// The token sync is best effort: a missing notification service or token does nothing, and a
// failure is only logged as a warning, so it never undoes a successful login.
QCoro::Task<void> AuthRepositoryImpl::syncFcmToken()
{
    std::exception_ptr error;
    try {
        std::optional<QString> token;
        if (notifications_)
            token = co_await notifications_->getToken();
        if (token)
            co_await remote_->updateFcmToken(*token);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        AppLogger::w(QStringLiteral("Failed to sync FCM token: ") + exceptionText(error));
}

// Runs the backend login first. Only when an identity user is signed in does it then apply the
// display name and avatar to the identity profile, write the profile fields to the local user
// table and sync the push token. The backend reply is returned unchanged either way.
QCoro::Task<QJsonValue> AuthRepositoryImpl::login(LoginPayload payload)
{
    co_await requireConnection();
    const QJsonValue reply = co_await remote_->loginToBackend(payload);

    const std::optional<IdentityUser> account = remote_->currentUser();
    if (account) {
        auto apply = remote_->identity()->applyProfile(payload.displayName, payload.avatarKey);
        co_await std::move(apply);
        const UserProfileFields fields{payload.displayName, payload.avatarKey, payload.ageCategory, payload.ageRange,
                                       payload.registrationStatus};
        // The user is read again after applyProfile so the stored row reflects the updated
        // profile; if nobody is signed in any more, the earlier snapshot is used.
        const IdentityUser now = remote_->currentUser().value_or(*account);
        auto write = writeUserProfile(database_->userDao(), account->uid, fields, now);
        co_await std::move(write);
        co_await syncFcmToken();
    }
    co_return reply;
}

QCoro::Task<Result<QJsonValue>> AuthRepositoryImpl::loginToBackend(LoginPayload payload)
{
    // The payload is captured by value, so the wrapped task keeps its own copy.
    auto task = exceptionWrapper([this, payload]() { return login(payload); },
                                                          QStringLiteral("loginToBackend"));
    co_return co_await std::move(task);
}

QCoro::Task<VoidResult> AuthRepositoryImpl::signInWithEmail(QString email, QString password)
{
    auto task = exceptionWrapper(
        [this, email, password]() -> QCoro::Task<void> {
            // The reachability check sits inside the wrapped lambda, so a missing connection comes
            // back as a failure rather than an exception.
            co_await requireConnection();
            co_await remote_->signInWithEmail(email, password);
        },
        QStringLiteral("signInWithEmail"));
    co_return co_await std::move(task);
}

QCoro::Task<VoidResult> AuthRepositoryImpl::signUpWithEmail(QString email, QString password)
{
    auto task = exceptionWrapper(
        [this, email, password]() -> QCoro::Task<void> {
            co_await requireConnection();
            co_await remote_->signUpWithEmail(email, password);
        },
        QStringLiteral("signUpWithEmail"));
    co_return co_await std::move(task);
}

QCoro::Task<VoidResult> AuthRepositoryImpl::signInWithGoogle()
{
    auto task = exceptionWrapper(
        [this]() -> QCoro::Task<void> {
            co_await requireConnection();
            co_await remote_->signInWithGoogle();
        },
        QStringLiteral("signInWithGoogle"));
    co_return co_await std::move(task);
}

QCoro::Task<VoidResult> AuthRepositoryImpl::sendPasswordResetEmail(QString email)
{
    auto task = exceptionWrapper(
        [this, email]() -> QCoro::Task<void> {
            co_await requireConnection();
            co_await remote_->sendPasswordResetEmail(email);
        },
        QStringLiteral("sendPasswordResetEmail"));
    co_return co_await std::move(task);
}

QCoro::Task<VoidResult> AuthRepositoryImpl::signOut()
{
    // No reachability check: the credential is local and is always removed.
    auto task = exceptionWrapper([this]() { return remote_->signOut(); }, QStringLiteral("signOut"));
    co_return co_await std::move(task);
}

QCoro::Task<VoidResult> AuthRepositoryImpl::deleteAccount(std::optional<QString> password)
{
    auto task = exceptionWrapper(
        [this, password]() -> QCoro::Task<void> {
            co_await requireConnection();
            co_await remote_->deleteAccount(password);
        },
        QStringLiteral("deleteAccount"));
    co_return co_await std::move(task);
}
