#pragma once

// A stateful stand-in for the identity service's public REST protocol, served by a FakeHttpServer under two
// path prefixes: "<identityPrefix>/accounts:<operation>" and "<tokenPrefix>/token". It keeps accounts,
// ID tokens and refresh tokens, answers with the service's field names and error replies, and lets a test
// revoke or expire tokens. The development backend reuses it.

#include "tests/support/fake_http_server.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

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

    FakeHttpServer &server_;
    QString apiKey_;
    QString identityPrefix_;
    QString tokenPrefix_;
    QMap<QString, Account> accounts_;
    QHash<QString, QString> idTokens_;      // token -> uid
    QHash<QString, QString> refreshTokens_; // token -> uid
    QHash<QString, std::pair<QString, QString>> googleIdentities_; // google id token -> (email, name)
    QStringList resetMails_;
    int lifetime_ = 3600;
    quint64 next_ = 0;
    qint64 clockMs_ = 1767225600000LL; // 2026-01-01, moves one second per created account
};

// The service's error reply: {"error": {"code": 400, "message": "<message>", "errors": [...]}}.
FakeReply identityError(const QString &message, int status = 400);
