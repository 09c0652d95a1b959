#pragma once

// A stateful stand-in for the identity service's public REST protocol, served by a FakeHttpServer under two
// path prefixes: "<identityPrefix>/accounts:<operation>" and "<tokenPrefix>/token". It keeps accounts,
// ID tokens and refresh tokens, answers with the service's field names and error replies, and lets a test
// revoke or expire tokens. The development backend reuses it.

#include "fake_backend/fake_http_server.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FakeIdentityService {
public:
    struct Account {
        QString uid;
        QString email;
        QString password; // empty for a Google-only account
        QString displayName;
        QString photoUrl;
        qint64 createdAtMs = 0;
        QStringList providers; // "password", "google.com"
        bool disabled = false;
    };

    // How a stateful backend keeps accounts and tokens instead of this object's memory. Every member is
    // optional; a missing one keeps the in-memory behaviour.
    struct Storage {
        // A new account's uid.
        std::function<QString()> newUid;
        // Called after an account was created or changed, and after one was deleted.
        std::function<void(const Account &)> saved;
        std::function<void(const QString &uid)> removed;
        // What `Account::password` holds for a password, and the check of a typed password against it.
        std::function<QString(const QString &password)> hashPassword;
        std::function<bool(const QString &stored, const QString &password)> checkPassword;
        // ID and refresh tokens: minting and reading back (none when unknown, expired or revoked).
        std::function<QString(const QString &uid, int lifetimeSeconds)> mintIdToken;
        std::function<std::optional<QString>(const QString &idToken)> uidOfIdToken;
        std::function<QString(const QString &uid)> mintRefreshToken;
        std::function<std::optional<QString>(const QString &refreshToken)> uidOfRefreshToken;
        // A password-reset mail would go out to this address.
        std::function<void(const QString &email)> resetMailSent;
        // The time stamps of new accounts.
        std::function<qint64()> nowMs;
    };

    FakeIdentityService(FakeHttpServer &server, QString apiKey = QStringLiteral("test-api-key"),
                        QString identityPrefix = QStringLiteral("/identity/v1"),
                        QString tokenPrefix = QStringLiteral("/securetoken/v1"));

    QString apiKey() const { return apiKey_; }
    QString identityBaseUrl() const { return server_.baseUrl() + identityPrefix_; }
    QString tokenBaseUrl() const { return server_.baseUrl() + tokenPrefix_; }
    QString operationPath(const QString &operation) const { return identityPrefix_ + QStringLiteral("/accounts:") + operation; }
    QString tokenPath() const { return tokenPrefix_ + QStringLiteral("/token"); }

    // A password account; returns its uid.
    QString addAccount(const QString &email, const QString &password, const QString &displayName = {},
                       const QString &photoUrl = {});
    // A Google identity the Google ID token `googleIdToken` stands for.
    void addGoogleIdentity(const QString &googleIdToken, const QString &email, const QString &displayName = {});
    // Hands accounts and tokens to `storage` from now on.
    void setStorage(Storage storage) { storage_ = std::move(storage); }
    // Puts back an account kept elsewhere, exactly as it was (its password as stored).
    void restoreAccount(const Account &account);
    // Changes a password (stored through the storage's hash when there is one).
    void setPassword(const QString &uid, const QString &password);
    std::optional<Account> account(const QString &uid) const;
    std::optional<Account> accountByEmail(const QString &email) const;
    void disable(const QString &uid);
    // Replaces the account's linked sign-in providers ("password", "google.com", "apple.com").
    void setProviders(const QString &uid, const QStringList &providers);

    // The uid an ID token belongs to, when it is valid (for a backend that checks bearer tokens).
    std::optional<QString> uidForIdToken(const QString &idToken) const;
    // Every ID token handed out so far stops being valid (as if expired).
    void expireIdTokens() { idTokens_.clear(); }
    // Refresh tokens of `uid` are refused from now on.
    void revokeRefreshTokens(const QString &uid);
    // ID token lifetime in seconds, sent as "expiresIn".
    void setTokenLifetime(int seconds) { lifetime_ = seconds; }
    // Addresses that were sent a password-reset mail.
    QStringList passwordResetMails() const { return resetMails_; }

private:
    FakeReply dispatch(const QString &operation, const RecordedRequest &request);
    FakeReply refresh(const RecordedRequest &request);
    FakeReply signUp(const QJsonObject &body);
    FakeReply signInWithPassword(const QJsonObject &body);
    FakeReply signInWithIdp(const QJsonObject &body);
    FakeReply sendOobCode(const QJsonObject &body);
    FakeReply update(const QJsonObject &body);
    FakeReply lookup(const QJsonObject &body);
    FakeReply remove(const QJsonObject &body);
    QJsonObject issueTokens(const Account &account);
    std::optional<QString> uidOfBody(const QJsonObject &body) const;
    QString mintIdToken(const QString &uid);
    QString storedPassword(const QString &password) const;
    bool passwordMatches(const Account &account, const QString &password) const;
    void save(const QString &uid);

    FakeHttpServer &server_;
    QString apiKey_;
    QString identityPrefix_;
    QString tokenPrefix_;
    QMap<QString, Account> accounts_;
    QHash<QString, QString> idTokens_;      // token -> uid
    QHash<QString, QString> refreshTokens_; // token -> uid
    QHash<QString, std::pair<QString, QString>> googleIdentities_; // google id token -> (email, name)
    QStringList resetMails_;
    Storage storage_;
    int lifetime_ = 3600;
    quint64 next_ = 0;
    qint64 clockMs_ = 1767225600000LL; // 2026-01-01, moves one second per created account
};

// The service's error reply: {"error": {"code": 400, "message": "<message>", "errors": [...]}}.
FakeReply identityError(const QString &message, int status = 400);
