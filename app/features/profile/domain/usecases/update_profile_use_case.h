/*
 * Forwards a profile change to the repository unchanged. The repository is held by shared_ptr, so
 * it lives at least as long as the use case.
 */
#pragma once

#include "app/features/profile/domain/repositories/profile_repository.h"

#include <memory>

class UpdateProfileUseCase {
public:
    explicit UpdateProfileUseCase(std::shared_ptr<ProfileRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute(UpdateProfilePayload payload) { return repository_->updateProfile(std::move(payload)); }

private:
    std::shared_ptr<ProfileRepository> repository_;
};
