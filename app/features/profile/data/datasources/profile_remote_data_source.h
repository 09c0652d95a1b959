#pragma once

#include "app/core/api/api_client.h"
#include "app/features/profile/domain/models/update_profile_payload.h"

#include <memory>

class ProfileRemoteDataSource {
public:
    explicit ProfileRemoteDataSource(std::shared_ptr<APIClient> api) : api_(std::move(api)) {}
    // PUT "/users/me"; the decoded reply. Transport failures are thrown as the client throws them.
    QCoro::Task<QJsonValue> updateProfile(UpdateProfilePayload payload);

private:
    std::shared_ptr<APIClient> api_;
};
