/*
 * Starts Google sign-in through the repository and returns its result, in which a cancellation
 * also arrives as a failure.
 */
#pragma once

#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

class SignInWithGoogleUseCase {
public:
    explicit SignInWithGoogleUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute() { return repository_->signInWithGoogle(); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
