/*
 * The port through which a profile change is sent; an implementation reports the outcome as a
 * VoidResult.
 */
#pragma once

#include "app/core/utils/failure.h"
#include "app/features/profile/domain/models/update_profile_payload.h"

#include <qcoro/qcorotask.h>

class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;
    virtual QCoro::Task<VoidResult> updateProfile(UpdateProfilePayload payload) = 0;
};
