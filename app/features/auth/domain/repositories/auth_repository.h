#pragma once

#include "app/core/utils/failure.h"
#include "app/core/utils/stream.h"
#include "app/core/session/auth_user.h"
#include "app/features/auth/domain/models/login_payload.h"

#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <optional>

// Personal accounts. Every operation but the two views returns its failure instead of throwing.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // The decoded reply of the backend login, unchanged.
    virtual QCoro::Task<Result<QJsonValue>> loginToBackend(LoginPayload payload) = 0;
    virtual QCoro::Task<VoidResult> signInWithEmail(QString email, QString password) = 0;
    virtual QCoro::Task<VoidResult> signUpWithEmail(QString email, QString password) = 0;
    virtual QCoro::Task<VoidResult> signInWithGoogle() = 0;
    virtual QCoro::Task<VoidResult> sendPasswordResetEmail(QString email) = 0;
    virtual QCoro::Task<VoidResult> signOut() = 0;
    virtual QCoro::Task<VoidResult> deleteAccount(std::optional<QString> password) = 0;

    virtual std::optional<AuthUser> currentUser() const = 0;
    // The current user, then every sign-in, sign-out and profile change.
    virtual const ValueStream<std::optional<AuthUser>> &authStateChanges() const = 0;
};
