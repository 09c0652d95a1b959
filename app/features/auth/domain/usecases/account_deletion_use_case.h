/*
 * Implements the session layer's account-deletion interface by handing the optional password
 * unchanged to the repository, which reports any failure in the returned result.
 */
#pragma once

#include "app/core/session/account_use_cases.h"
#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

// The account's deletion, through the repository's guard.
class AccountDeletionUseCase final : public DeleteAccountUseCase {
public:
    explicit AccountDeletionUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute(std::optional<QString> password) override
    {
        return repository_->deleteAccount(std::move(password));
    }

private:
    std::shared_ptr<AuthRepository> repository_;
};
