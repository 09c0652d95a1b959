#pragma once

#include "app/core/db/app_database.h"
#include "app/core/network/network_info.h"
#include "app/core/services/notification_service.h"
#include "app/features/auth/data/datasources/auth_remote_data_source.h"
#include "app/features/auth/domain/repositories/auth_repository.h"

#include <memory>

// Personal accounts over the identity client and the backend. Every operation but sign-out first checks that
// the internet is reachable; sign-out only forgets the local credential, so it never needs the network and
// always leaves the computer signed out.
class AuthRepositoryImpl final : public AuthRepository {
public:
    AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<INetworkInfo> network, NotificationService *notifications);

    QCoro::Task<Result<QJsonValue>> loginToBackend(LoginPayload payload) override;
    QCoro::Task<VoidResult> signInWithEmail(QString email, QString password) override;
    QCoro::Task<VoidResult> signUpWithEmail(QString email, QString password) override;
    QCoro::Task<VoidResult> signInWithGoogle() override;
    QCoro::Task<VoidResult> sendPasswordResetEmail(QString email) override;
    QCoro::Task<VoidResult> signOut() override;
    QCoro::Task<VoidResult> deleteAccount(std::optional<QString> password) override;

    std::optional<AuthUser> currentUser() const override;
    const ValueStream<std::optional<AuthUser>> &authStateChanges() const override { return authStateChanges_; }

    static AuthUser fromIdentity(const IdentityUser &user);

private:
    QCoro::Task<void> requireConnection();
    QCoro::Task<QJsonValue> login(LoginPayload payload);
    QCoro::Task<void> syncFcmToken();

    std::shared_ptr<AuthRemoteDataSource> remote_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<INetworkInfo> network_;
    NotificationService *notifications_;
    ValueStream<std::optional<AuthUser>> authStateChanges_;
    Subscription identitySubscription_;
};
