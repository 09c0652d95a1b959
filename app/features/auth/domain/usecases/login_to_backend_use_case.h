#pragma once

#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

// The backend login with the fields given (the session passes none).
class LoginToBackendUseCase {
public:
    explicit LoginToBackendUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<QJsonValue>> execute(LoginPayload payload) { return repository_->loginToBackend(std::move(payload)); }

private:
    std::shared_ptr<AuthRepository> repository_;
};
