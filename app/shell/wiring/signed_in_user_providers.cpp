/*
 * Provides the signed-in user's state and the account actions built on it. An auth-state stream
 * feeds a resolved current user, which prefers the local user, then the latest stream value, then
 * the repository's own current user. Sign-out and account-deletion use cases are built over the
 * same auth repository. A student's display name is taken from the session and the local user. An
 * avatar updater forwards to the profile update use case.
 */
#include "app/core/providers/signed_in_user_providers.h"

#include "app/core/providers/async_providers.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/profile/presentation/providers/profile_providers.h"

namespace {
// The profile update with the avatar key and, when given, the registration status.
class ProfileAvatarUpdate final : public AvatarUpdate {
public:
    explicit ProfileAvatarUpdate(std::shared_ptr<UpdateProfileUseCase> update) : update_(std::move(update)) {}
    // Only the avatar key and registration status are set on the payload, so a nullopt status is
    // passed on as nullopt rather than replaced.
    QCoro::Task<VoidResult> execute(QString avatarKey, std::optional<QString> registrationStatus) override
    {
        UpdateProfilePayload payload;
        payload.avatarKey = std::move(avatarKey);
        payload.registrationStatus = std::move(registrationStatus);
        return update_->execute(std::move(payload));
    }

private:
    std::shared_ptr<UpdateProfileUseCase> update_;
};
} // namespace

const Provider<AsyncValue<std::optional<AuthUser>>> authStateChangesProvider(
    QStringLiteral("authStateChangesProvider"), [](Ref &ref) {
        const std::shared_ptr<AuthRepository> repository = ref.watch(authRepositoryProvider);
        return followStream<std::optional<AuthUser>>(ref, repository->authStateChanges());
    });

const Provider<std::optional<AuthUser>> currentUserProvider(
    QStringLiteral("currentUserProvider"), [](Ref &ref) -> std::optional<AuthUser> {
        // Fallback order: a loaded, non-empty local user wins. Otherwise the stream's latest value
        // is used, and last of all the repository is asked directly.
        const AsyncValue<std::optional<AuthUser>> local = ref.watch(localUserProvider);
        if (local.hasData() && local.value())
            return local.value();
        const AsyncValue<std::optional<AuthUser>> account = ref.watch(authStateChangesProvider);
        // `latest` is an optional holding an optional user, so both levels must hold a value
        // before it counts as a signed-in user.
        if (const auto latest = account.valueOrPrevious(); latest && *latest)
            return *latest;
        return ref.watch(authRepositoryProvider)->currentUser();
    });

const Provider<std::shared_ptr<SignOutUseCase>> signOutUseCaseProvider(
    QStringLiteral("signOutUseCaseProvider"), [](Ref &ref) -> std::shared_ptr<SignOutUseCase> {
        return std::make_shared<AccountSignOutUseCase>(ref.read(authRepositoryProvider));
    });

const Provider<std::shared_ptr<DeleteAccountUseCase>> deleteAccountUseCaseProvider(
    QStringLiteral("deleteAccountUseCaseProvider"), [](Ref &ref) -> std::shared_ptr<DeleteAccountUseCase> {
        return std::make_shared<AccountDeletionUseCase>(ref.read(authRepositoryProvider));
    });

const Provider<std::optional<QString>> labStudentNameProvider(
    QStringLiteral("labStudentNameProvider"),
    [](Ref &ref) -> std::optional<QString> {
        // Narrows the dependency to one value, the session's user id, and only while the session
        // is a student's; for any other session it is nullopt.
        const std::optional<QString> pupilId =
            ref.select(sessionStateProvider, [](const SessionState &s) { return s.isStudent ? s.userId : std::nullopt; });
        if (!pupilId)
            return std::nullopt;
        const std::optional<std::optional<AuthUser>> user = ref.watch(localUserProvider).valueOrNull();
        // No name is given while the local user is not loaded, is empty, or belongs to someone
        // other than the session's student.
        if (!user || !*user || (*user)->uid != *pupilId)
            return std::nullopt;
        return (*user)->displayName;
    },
    ProviderLifetime::autoDispose);

const Provider<std::shared_ptr<AvatarUpdate>> avatarUpdateProvider(
    QStringLiteral("avatarUpdateProvider"), [](Ref &ref) -> std::shared_ptr<AvatarUpdate> {
        return std::make_shared<ProfileAvatarUpdate>(ref.read(updateProfileUseCaseProvider));
    });
