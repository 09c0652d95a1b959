#pragma once

#include "app/core/api/api_client.h"
#include "app/features/auth/domain/models/login_payload.h"
#include "app/platform/identity/desktop_google_sign_in.h"
#include "app/platform/identity/identity_client.h"

#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The personal account's calls: the identity service and the backend's account endpoints. Every operation
// throws on failure; the repository turns that into a Failure.
class AuthRemoteDataSource {
public:
    AuthRemoteDataSource(std::shared_ptr<IdentityClient> identity, std::shared_ptr<APIClient> api,
                         std::shared_ptr<DesktopGoogleSignIn> google);

    // POST "/auth/login" with the payload; the decoded reply body.
    QCoro::Task<QJsonValue> loginToBackend(LoginPayload payload);
    // PATCH "/auth/fcm-token"; never throws.
    QCoro::Task<void> updateFcmToken(QString token);
    QCoro::Task<void> signInWithEmail(QString email, QString password);
    QCoro::Task<void> signUpWithEmail(QString email, QString password);
    // The browser sign-in, then the identity service; a cancelled or empty sign-in throws SignInCancelledException.
    QCoro::Task<void> signInWithGoogle();
    QCoro::Task<void> sendPasswordResetEmail(QString email);
    QCoro::Task<void> signOut();
    // Re-authenticates by the account's first provider (password, Google, Apple), deletes the backend account,
    // then the identity account.
    QCoro::Task<void> deleteAccount(std::optional<QString> password);

    std::optional<IdentityUser> currentUser() const { return identity_->currentUser(); }
    const std::shared_ptr<IdentityClient> &identity() const { return identity_; }

    // True when `error` says the learner cancelled (by type, or "cancel" in its code or text).
    static bool isCancellation(const std::exception_ptr &error);

private:
    QCoro::Task<std::optional<GoogleCredential>> googleCredential();

    std::shared_ptr<IdentityClient> identity_;
    std::shared_ptr<APIClient> api_;
    std::shared_ptr<DesktopGoogleSignIn> google_;
};
