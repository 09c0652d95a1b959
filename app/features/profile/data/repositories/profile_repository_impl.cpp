/*
 * Carries a profile change to the backend, then to the identity account, then to the local user
 * row, in that order. apply does the work, and updateProfile runs it through exceptionWrapper so
 * that thrown failures come back as a VoidResult.
 */
#include "app/features/profile/data/repositories/profile_repository_impl.h"

#include "app/core/db/user_profile_writer.h"
#include "app/core/utils/exception_wrapper.h"
#include "app/core/db/daos/user_dao.h"

ProfileRepositoryImpl::ProfileRepositoryImpl(std::shared_ptr<ProfileRemoteDataSource> remote, std::shared_ptr<AppDatabase> database,
                                             std::shared_ptr<IdentityClient> identity, SessionUserId sessionUserId,
                                             std::shared_ptr<SessionEpoch> epoch)
    : remote_(std::move(remote)), database_(std::move(database)), identity_(std::move(identity)),
      sessionUserId_(std::move(sessionUserId)), epoch_(std::move(epoch))
{
}

QCoro::Task<void> ProfileRepositoryImpl::apply(UpdateProfilePayload payload)
{
    // The epoch is read before and after the request. Without an epoch both reads are empty, so
    // this check never stops the local update.
    const std::optional<qint64> before = epoch_ ? std::optional<qint64>(epoch_->value()) : std::nullopt;
    auto send = remote_->updateProfile(payload);
    co_await std::move(send);
    const std::optional<qint64> after = epoch_ ? std::optional<qint64>(epoch_->value()) : std::nullopt;
    if (before != after)
        co_return; // signed out or another session started meanwhile: nothing local changes

    std::optional<IdentityUser> account = identity_ ? identity_->currentUser() : std::nullopt;
    // The account's name and avatar change only when an identity user is signed in. The account is
    // read again afterwards so the local write gets the refreshed one.
    if (account) {
        auto applyProfile = identity_->applyProfile(payload.displayName, payload.avatarKey);
        co_await std::move(applyProfile);
        account = identity_->currentUser();
    }
    std::optional<QString> userId = sessionUserId_ ? sessionUserId_() : std::nullopt;
    // The session's id is used first. The identity uid is used only when the session has none, and
    // with neither, no row is written.
    if (!userId && account)
        userId = account->uid;
    if (!userId)
        co_return;
    const UserProfileFields fields{payload.displayName, payload.avatarKey, payload.ageCategory, payload.ageRange,
                                   payload.registrationStatus};
    auto write = writeUserProfile(database_->userDao(), *userId, fields, account);
    co_await std::move(write);
}

QCoro::Task<VoidResult> ProfileRepositoryImpl::updateProfile(UpdateProfilePayload payload)
{
    // payload is captured by value, so the lambda keeps its own copy while apply runs.
    auto task = exceptionWrapper([this, payload]() { return apply(payload); }, QStringLiteral("updateProfile"));
    co_return co_await std::move(task);
}
