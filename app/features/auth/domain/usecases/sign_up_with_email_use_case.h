/*
 * Forwards an email and password sign-up to the repository and returns its result; the values are
 * not checked here, so any form validation comes first.
 */
#pragma once

#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

class SignUpWithEmailUseCase {
public:
    explicit SignUpWithEmailUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute(QString email, QString password) { return repository_->signUpWithEmail(std::move(email), std::move(password)); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
