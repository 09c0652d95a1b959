/*
 * Keeps the pupil session in memory and mirrors it as compact JSON in the secure key store,
 * offering the identity service's token when no pupil session is held. A stored copy that cannot
 * be removed is overwritten with an empty value; if that also fails, a flag in the preferences
 * marks the clear as pending, and the next restore completes it before reading anything. Until
 * restore runs, no stored session is held, so bearer offers only the identity token.
 */
#include "app/core/managers/token_manager.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

TokenManager::TokenManager(std::shared_ptr<SecureKeyStore> keyStore, std::shared_ptr<IIdentityAuth> identity,
                           std::shared_ptr<WallClock> clock, PreferencesAccessor preferences)
    : keyStore_(std::move(keyStore)), identity_(std::move(identity)), clock_(std::move(clock)),
      preferences_(std::move(preferences))
{
}

std::optional<QString> TokenManager::studentUserId() const
{
    if (!session_)
        return std::nullopt;
    return session_->userId;
}

std::optional<QString> TokenManager::studentToken() const
{
    if (!session_)
        return std::nullopt;
    return session_->token;
}

QCoro::Task<std::optional<Bearer>> TokenManager::bearer(bool forceRefresh)
{
    if (session_)
        co_return Bearer{TokenKind::student, session_->token};
    // With no signed-in identity user nothing is asked for; an empty identity token also counts as
    // none.
    if (!identity_ || !identity_->currentUser())
        co_return std::nullopt;
    const std::optional<QString> token = co_await identity_->idToken(forceRefresh);
    if (!token || token->isEmpty())
        co_return std::nullopt;
    co_return Bearer{TokenKind::firebase, *token};
}

QCoro::Task<void> TokenManager::saveStudentSession(QString token, bool persist, QString userId)
{
    // In memory first, so every request from now on carries the new token.
    session_ = StudentSession{token, userId};
    // Not persisting still removes any earlier stored session, so a restart cannot bring back an
    // older pupil; a failed removal marks the clear pending.
    if (!persist) {
        wipeStoredSession(true);
        co_return;
    }
    // exp starts as null, so a token whose payload has no usable exp is stored without expiry and
    // parseStored keeps it at every later start.
    QJsonObject stored{{QStringLiteral("token"), token}, {QStringLiteral("userId"), userId},
                       {QStringLiteral("exp"), QJsonValue::Null}};
    if (const auto claims = jwtClaims(token)) {
        const QJsonValue exp = claims->value(QStringLiteral("exp"));
        // A finite exp is clamped to ±9e15, where doubles still hold whole numbers exactly, and
        // truncated toward zero, e.g. 1700000000.7 is stored as 1700000000; NaN, infinities and
        // non-numbers stay null.
        if (exp.isDouble() && std::isfinite(exp.toDouble()))
            stored[QStringLiteral("exp")] = static_cast<double>(static_cast<qint64>(std::trunc(
                std::clamp(exp.toDouble(), -9.0e15, 9.0e15))));
    }
    const auto written = keyStore_->write(kSessionKey, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    if (!written)
        throw SecureStorageWriteException(written.error());
}

QCoro::Task<void> TokenManager::clearStudentToken(std::optional<QString> ifToken)
{
    if (ifToken && (!session_ || session_->token != *ifToken))
        co_return; // a newer session (or none) must not be ended by a late rejection of an older token
    // With no held session no event is sent; the stored copy is still wiped, but a failed wipe is
    // not marked pending.
    if (!session_) {
        wipeStoredSession(false);
        co_return;
    }
    // The session is dropped before the event is sent, so listeners reacting to it find no held
    // session.
    session_.reset();
    studentTokenCleared_.add(std::monostate{});
    wipeStoredSession(true);
}

QCoro::Task<bool> TokenManager::restore()
{
    (void)keyStore_->remove(kLegacyTokenKey);
    PreferencesStore *prefs = preferences_ ? preferences_() : nullptr;
    // A clear left pending by an earlier failed wipe is finished before anything is read, and
    // reported as a wiped unusable session.
    if (prefs && prefs->getBool(kClearPendingKey).value_or(false)) {
        session_.reset();
        wipeStoredSession(true);
        co_return true;
    }
    const auto read = keyStore_->read(kSessionKey);
    // A read failure leaves the stored copy in place and reports nothing wiped, so a later start
    // reads it again.
    if (!read) {
        AppLogger::w(QStringLiteral("TokenManager: could not read the student session: ") + read.error());
        session_.reset();
        co_return false;
    }
    if (!read->has_value() || (*read)->isEmpty()) {
        session_.reset();
        co_return false;
    }
    // A usable session is held and reported as false; malformed or expired text is wiped and
    // reported as true.
    session_ = parseStored(**read);
    if (session_)
        co_return false;
    wipeStoredSession(true);
    co_return true;
}

std::optional<TokenManager::StudentSession> TokenManager::parseStored(const QString &text) const
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    const std::optional<QString> token = json_fields::nonEmptyText(object, QStringLiteral("token"));
    // The token must be non-empty; userId only has to pass lenientText. Either missing makes the
    // whole stored session unusable.
    const std::optional<QString> userId = json_fields::lenientText(object, QStringLiteral("userId"));
    if (!token || !userId)
        return std::nullopt;
    const QJsonValue exp = object.value(QStringLiteral("exp"));
    // Only a numeric exp is checked, and it must lie strictly after now, e.g. exp 1700000000 is
    // already rejected at that exact second.
    if (exp.isDouble()) {
        const double nowSeconds = static_cast<double>(clock_->now().toUTC().toSecsSinceEpoch());
        if (!(exp.toDouble() > nowSeconds))
            return std::nullopt;
    }
    return StudentSession{*token, *userId};
}

void TokenManager::wipeStoredSession(bool markPending)
{
    // Removal is tried first; writing an empty value also counts as gone, because restore treats
    // an empty stored value as no session.
    bool gone = static_cast<bool>(keyStore_->remove(kSessionKey));
    if (!gone) {
        const auto emptied = keyStore_->write(kSessionKey, QString());
        if (emptied)
            gone = true;
        else
            AppLogger::w(QStringLiteral("TokenManager: SECURE_STORAGE_CLEAR_FAILED: ") + emptied.error());
    }
    // Once the copy is gone any pending flag is cleared; with markPending false a failure leaves
    // an existing flag as it was.
    if (gone)
        setClearPending(false);
    else if (markPending)
        setClearPending(true);
}

void TokenManager::setClearPending(bool pending)
{
    PreferencesStore *prefs = preferences_ ? preferences_() : nullptr;
    if (!prefs) {
        AppLogger::w(QStringLiteral("TokenManager: could not record the pending clear: no preferences store"));
        return;
    }
    const bool ok = pending ? prefs->setBool(kClearPendingKey, true) : prefs->remove(kClearPendingKey);
    if (!ok)
        AppLogger::w(QStringLiteral("TokenManager: could not record the pending clear: the preferences could not be written"));
}

std::optional<QJsonObject> TokenManager::jwtClaims(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    // Base64url payloads usually drop their padding, so '=' is appended up to a multiple of four,
    // e.g. 22 characters become 24.
    QByteArray payload = parts[1].toLatin1();
    while (payload.size() % 4 != 0)
        payload.append('=');
    // Any character outside the base64url alphabet makes decoding fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*decoded);
    // Invalid UTF-8 gives none rather than text with replacement characters.
    if (utf8.hasError())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}
