#pragma once

#include "app/core/api/http_client.h"
#include "app/core/services/identity_auth.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/identity/google_credential.h"
#include "app/platform/secure_key_store.h"
#include "app/platform/timer_factory.h"

#include <QDateTime>
#include <QJsonObject>

#include <memory>
#include <optional>

// The personal accounts' identity service, spoken through its public REST protocol: JSON POSTs to
// "<baseUrl>/accounts:<operation>?key=<apiKey>" and the token refresh at "<tokenBaseUrl>/token". Both base
// addresses are full prefixes, so the hosted service, a local stand-in and the test fake all work unchanged.
//
// The ID token lives in memory only and is refreshed when under 5 minutes remain; the refresh token and the
// user record are kept in the key store entry "vtrl_identity_user", read back at construction without any
// network call. A refresh the service rejects signs the user out locally. Errors of the service are thrown
// as IdentityException with the codes the exception guard knows; transport failures pass on unchanged.
// Nothing here logs a request or reply body, a header, a password or a token.
class IdentityClient final : public IIdentityAuth {
public:
    struct Config {
        QString baseUrl;
        QString tokenBaseUrl;
        QString apiKey; // empty: not configured, every service call fails with "invalid-api-key"
        std::shared_ptr<SecureKeyStore> keyStore;
        std::shared_ptr<WallClock> clock;
        std::shared_ptr<TimerFactory> timers;
    };
    static const QString kStorageKey;

    explicit IdentityClient(Config config);
    // Disposes: a request in flight goes with its client.
    ~IdentityClient() override;
    IdentityClient(const IdentityClient &) = delete;
    IdentityClient &operator=(const IdentityClient &) = delete;

    // Aborts the requests in flight (their callers get a cancelled HttpClientException) and refuses new ones.
    void dispose();

    bool isConfigured() const { return !config_.apiKey.isEmpty(); }

    std::optional<IdentityUser> currentUser() const override;
    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override;
    // Local only: forgets the tokens, removes the stored entry and reports no user. Never needs the network.
    QCoro::Task<void> signOut() override;

    // A sign-in while a user is held first signs that user out (the stream reports none in between).
    QCoro::Task<IdentityUser> signInWithPassword(QString email, QString password);
    QCoro::Task<IdentityUser> signUp(QString email, QString password);
    QCoro::Task<IdentityUser> signInWithGoogle(GoogleCredential credential);
    QCoro::Task<void> sendPasswordResetEmail(QString email);
    // Sets the fields given (an empty text clears the field at the service).
    QCoro::Task<void> updateProfile(std::optional<QString> displayName, std::optional<QString> photoUrl);
    // Sets the non-empty ones of the two at the service and reloads the user; nothing when neither is.
    QCoro::Task<void> applyProfile(std::optional<QString> displayName, std::optional<QString> photoUrl);
    // Reads the user record again (creation time, providers, profile).
    QCoro::Task<IdentityUser> reload();
    // Confirms the signed-in user's identity again; credentials of another account are refused.
    QCoro::Task<void> reauthenticateWithPassword(QString email, QString password);
    QCoro::Task<void> reauthenticateWithGoogle(GoogleCredential credential);
    // Deletes the account at the service, then signs out locally.
    QCoro::Task<void> deleteUser();

    // The current user, then each sign-in, sign-out and profile change.
    const ValueStream<std::optional<IdentityUser>> &userChanges() const { return userChanges_; }

private:
    struct Session {
        IdentityUser user;
        QString refreshToken;
        QString idToken; // empty until the first refresh after a restore
        QDateTime idTokenExpiry;
    };

    QCoro::Task<ApiResponse> rawPost(std::shared_ptr<HttpClient> http, QString path, QJsonValue body, bool form);
    QCoro::Task<QJsonObject> post(QString path, QJsonObject body);
    // Finishes a sign-in whose request was sent at `generation` (taken right after its own local sign-out); a
    // sign-out or another sign-in since then drops it as interrupted.
    QCoro::Task<IdentityUser> completeSignIn(QJsonObject reply, quint64 generation);
    // A password sign-in or sign-up at `path`: the held user signed out here first, then the reply taken
    // only while no sign-out has come since.
    QCoro::Task<IdentityUser> signInWithEmail(QString path, QString email, QString password);
    // A sign-in request sent at `generation`, with its reply checked for refusals the service answers with 200.
    QCoro::Task<QJsonObject> postSignIn(QString path, QJsonObject body, quint64 generation);
    QCoro::Task<QJsonObject> lookupRecord(QString token);
    QCoro::Task<QString> freshToken();
    QCoro::Task<void> reauthenticate(QJsonObject reply);
    void acceptTokens(const QJsonObject &reply, const QString &idKey, const QString &refreshKey, const QString &expiresKey);
    void signOutLocally();
    void publish();
    void persist();
    void restore();

    Config config_;
    std::shared_ptr<HttpClient> identity_;
    std::shared_ptr<HttpClient> token_;
    std::optional<Session> session_;
    // Moves on every sign-in and sign-out, so a reply for an earlier session is not applied to a later one.
    quint64 generation_ = 0;
    ValueStream<std::optional<IdentityUser>> userChanges_;
};
