/*
 * Standalone account-deletion use case: execute defaults the password to none, so callers for
 * accounts without a password can omit it, and passes it straight to the repository.
 */
#pragma once

#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

// The password is needed for password accounts only.
class DeleteAccountUseCase {
public:
    explicit DeleteAccountUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute(std::optional<QString> password = std::nullopt) { return repository_->deleteAccount(std::move(password)); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
