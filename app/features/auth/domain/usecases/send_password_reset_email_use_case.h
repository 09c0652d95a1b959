/*
 * Forwards a password-reset request to the repository and returns its result; the email is passed
 * on without any format check.
 */
#pragma once

#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

class SendPasswordResetEmailUseCase {
public:
    explicit SendPasswordResetEmailUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute(QString email) { return repository_->sendPasswordResetEmail(std::move(email)); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
