/*
 * Forwards an email and password sign-in to the repository and returns its result; neither field
 * is checked here, so any form validation happens before this call.
 */
#pragma once

#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

class SignInWithEmailUseCase {
public:
    explicit SignInWithEmailUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<VoidResult> execute(QString email, QString password) { return repository_->signInWithEmail(std::move(email), std::move(password)); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
