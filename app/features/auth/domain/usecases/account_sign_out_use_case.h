/*
 * Implements the session layer's sign-out interface as a direct call to the repository's signOut;
 * the returned task carries the repository's result, failures included, with nothing added.
 */
#pragma once

#include "app/core/session/account_use_cases.h"
#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

// The account store's sign-out, through the repository's guard.
class AccountSignOutUseCase final : public SignOutUseCase {
public:
    explicit AccountSignOutUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute() override { return repository_->signOut(); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
