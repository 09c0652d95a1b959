/*
 * Issues, checks and revokes signed bearer tokens whose ids live in the sessions table. mint
 * builds a compact header and payload, signs them with HMAC-SHA256 under secret_ and inserts a
 * session row. decode checks the token's shape and signature and parses its claims without
 * touching the database. verify adds the row lookup, the revoked flag and the expiry against
 * clock_, and revoke and revokeAllOf set the flag, then call the setOnRevoked listener. The secret
 * must stay the same between mint and verify, because a different secret makes every earlier
 * signature fail.
 */
#include "dev_backend/token_service.h"
#include "dev_backend/constant_time_equal.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Fills each byte from the system generator; bounded(256) yields 0 to 255, so every byte value can
// occur.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

TokenService::TokenService(SqliteConnection &db, QByteArray secret, const WallClock &clock)
    : db_(db), secret_(std::move(secret)), clock_(clock)
{
}

QStringList TokenService::schema()
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (token_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
                           "kind TEXT NOT NULL, expires_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id)")};
}

std::expected<QByteArray, QString> TokenService::loadOrCreateSecret(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("token-secret"));
    QFile existing(path);
    // An existing file is never replaced. If it can't be read or decodes to fewer than 32 bytes,
    // the result is an error, because a new secret would invalidate every token already issued.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return std::unexpected(QStringLiteral("cannot read ") + path);
        // The file holds hex text, and trimmed drops surrounding whitespace such as a final
        // newline; 64 hex digits decode to the 32 bytes required.
        const QByteArray secret = QByteArray::fromHex(existing.readAll().trimmed());
        if (secret.size() < 32)
            return std::unexpected(path + QStringLiteral(" holds no usable secret"));
        return secret;
    }
    const QByteArray secret = randomBytes(32);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failed write leaves
    // no partial secret under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(QStringLiteral("cannot write ") + path);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(secret.toHex());
    if (!file.commit())
        return std::unexpected(QStringLiteral("cannot write ") + path);
    return secret;
}

QByteArray TokenService::sign(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, secret_, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

QString TokenService::mint(const QString &subject, const QString &kind, int lifetimeSeconds)
{
    // Times are whole seconds: with now 1000 and lifetimeSeconds 3600, the payload carries iat
    // 1000 and exp 4600, and the row stores 4600.
    const qint64 now = clock_.now().toSecsSinceEpoch();
    // 16 random bytes become a 32-character hex id, used both as the row's key and as the jti
    // claim.
    const QString tokenId = QString::fromLatin1(randomBytes(16).toHex());
    const qint64 expiresAt = now + lifetimeSeconds;
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")}, {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QJsonObject payload{{QStringLiteral("sub"), subject},
                              {QStringLiteral("kind"), kind},
                              {QStringLiteral("iat"), now},
                              {QStringLiteral("exp"), expiresAt},
                              {QStringLiteral("jti"), tokenId}};
    const QByteArray signingInput = QJsonDocument(header).toJson(QJsonDocument::Compact).toBase64(kBase64Url) + '.'
        + QJsonDocument(payload).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
    db_.execute(QStringLiteral("INSERT INTO sessions (token_id, user_id, kind, expires_at) VALUES (?, ?, ?, ?)"),
                {tokenId, subject, kind, expiresAt});
    return QString::fromLatin1(signingInput + '.' + sign(signingInput));
}

std::optional<TokenClaims> TokenService::decode(const QString &token) const
{
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    // Anything but exactly three dot-separated parts, or longer than 4096 characters, is rejected
    // before any signing work.
    if (parts.size() != 3 || token.size() > 4096)
        return std::nullopt;
    // The signature is recomputed over the first two parts exactly as they arrived, so a change to
    // any byte of header or payload fails here; the header's content is not otherwise read.
    if (!constantTimeEqual(sign(parts.at(0) + '.' + parts.at(1)), parts.at(2)))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(parts.at(1), kBase64Url);
    if (!decoded)
        return std::nullopt;
    // A payload that isn't a JSON object gives an empty object, whose empty sub and jti are
    // rejected below; a missing exp reads as 0.
    const QJsonObject payload = QJsonDocument::fromJson(*decoded).object();
    TokenClaims claims{payload.value(QStringLiteral("sub")).toString(), payload.value(QStringLiteral("kind")).toString(),
                       payload.value(QStringLiteral("exp")).toInteger(), payload.value(QStringLiteral("jti")).toString()};
    if (claims.subject.isEmpty() || claims.tokenId.isEmpty())
        return std::nullopt;
    return claims;
}

std::expected<TokenClaims, TokenProblem> TokenService::verify(const QString &token) const
{
    const std::optional<TokenClaims> claims = decode(token);
    if (!claims)
        return std::unexpected(TokenProblem::invalid);
    // The row must match both the id and the subject, so a signed token whose sub differs from its
    // row's user counts as invalid.
    const auto rows = db_.query(QStringLiteral("SELECT revoked FROM sessions WHERE token_id = ? AND user_id = ?"),
                                {claims->tokenId, claims->subject});
    // Revocation is checked before expiry, so a token that is both revoked and expired reports
    // invalid.
    if (rows.empty() || std::get<qint64>(rows.front().value(QStringLiteral("revoked"))) != 0)
        return std::unexpected(TokenProblem::invalid);
    // Expiry is inclusive: with exp 4600 the token still passes at second 4599 and is expired at
    // 4600.
    if (clock_.now().toSecsSinceEpoch() >= claims->expiresAt)
        return std::unexpected(TokenProblem::expired);
    return *claims;
}

QString TokenService::kindOf(const QString &token) const
{
    const std::optional<TokenClaims> claims = decode(token);
    return claims ? claims->kind : QString();
}

bool TokenService::revoke(const QString &token)
{
    const std::optional<TokenClaims> claims = decode(token);
    if (!claims)
        return false;
    // Only unrevoked rows change. Revoking twice returns false the second time and calls the
    // listener once; an id with no row also gives false.
    const int changed = db_.execute(QStringLiteral("UPDATE sessions SET revoked = 1 WHERE token_id = ? AND revoked = 0"),
                                    {claims->tokenId});
    if (changed > 0 && onRevoked_)
        onRevoked_();
    return changed > 0;
}

void TokenService::revokeAllOf(const QString &subject)
{
    // Unlike revoke, this calls the listener even when the subject had no unrevoked tokens.
    db_.execute(QStringLiteral("UPDATE sessions SET revoked = 1 WHERE user_id = ? AND revoked = 0"), {subject});
    if (onRevoked_)
        onRevoked_();
}
