#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

class SqliteConnection;
class WallClock;

// What a valid token says.
struct TokenClaims {
    QString subject; // the user id
    QString kind;    // "personal", "pupil" or "refresh"
    qint64 expiresAt = 0; // seconds since the epoch
    QString tokenId;
};

enum class TokenProblem { invalid, expired };

// Bearer tokens in the shape of a JWT (base64url header and payload, HMAC-SHA256 signature under a secret of
// the data folder). Each minted token is a row of the sessions table, so revoking it needs no list of its own
// and survives a restart. Only the token's id is stored, never the token.
class TokenService {
public:
    TokenService(SqliteConnection &db, QByteArray secret, const WallClock &clock);

    static QStringList schema();
    // The secret of `folder` ("token-secret", readable by its owner only), made on first use.
    static std::expected<QByteArray, QString> loadOrCreateSecret(const QString &folder);

    QString mint(const QString &subject, const QString &kind, int lifetimeSeconds);
    // A token that is well formed, correctly signed, known and not revoked; `expired` when its time is over.
    std::expected<TokenClaims, TokenProblem> verify(const QString &token) const;
    // The "kind" a correctly signed token claims, whatever its state; empty otherwise.
    QString kindOf(const QString &token) const;
    // Revokes one token; false when it was not a valid token.
    bool revoke(const QString &token);
    // Revokes every token of `subject`.
    void revokeAllOf(const QString &subject);

    // Told after every revocation (the live front closes the sockets that used a revoked token).
    void setOnRevoked(std::function<void()> listener) { onRevoked_ = std::move(listener); }

private:
    std::optional<TokenClaims> decode(const QString &token) const;
    QByteArray sign(const QByteArray &signingInput) const;

    SqliteConnection &db_;
    QByteArray secret_;
    const WallClock &clock_;
    std::function<void()> onRevoked_;
};
