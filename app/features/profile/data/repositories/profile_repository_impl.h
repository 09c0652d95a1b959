#pragma once

#include "app/core/db/app_database.h"
#include "app/core/session/session_epoch.h"
#include "app/features/profile/data/datasources/profile_remote_data_source.h"
#include "app/features/profile/domain/repositories/profile_repository.h"
#include "app/platform/identity/identity_client.h"

#include <functional>
#include <memory>
#include <optional>

// Sends a profile change to the backend first; only when that worked and the session is still the one that
// started it, the identity account and the local users row follow.
class ProfileRepositoryImpl final : public ProfileRepository {
public:
    using SessionUserId = std::function<std::optional<QString>()>;

    ProfileRepositoryImpl(std::shared_ptr<ProfileRemoteDataSource> remote, std::shared_ptr<AppDatabase> database,
                          std::shared_ptr<IdentityClient> identity, SessionUserId sessionUserId,
                          std::shared_ptr<SessionEpoch> epoch);

    QCoro::Task<VoidResult> updateProfile(UpdateProfilePayload payload) override;

private:
    QCoro::Task<void> apply(UpdateProfilePayload payload);

    std::shared_ptr<ProfileRemoteDataSource> remote_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<IdentityClient> identity_;
    SessionUserId sessionUserId_;
    std::shared_ptr<SessionEpoch> epoch_;
};
