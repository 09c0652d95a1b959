#pragma once

#include "app/core/exceptions/app_exception.h"
#include "app/core/managers/token_kind.h"
#include "app/core/services/identity_auth.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/preferences_store.h"
#include "app/platform/secure_key_store.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The pupil session could not be written to the key store.
class SecureStorageWriteException : public AppException {
public:
    explicit SecureStorageWriteException(QString cause)
        : AppException(QStringLiteral("SecureStorageWriteException(%1)").arg(cause)), cause_(std::move(cause))
    {
    }
    const QString &cause() const { return cause_; }

private:
    QString cause_;
};

// Owns the bearer tokens: a signed-in pupil's token (in memory, optionally kept in the key store across
// restarts) always wins over the personal account's identity token, which is read on demand.
class TokenManager {
public:
    using PreferencesAccessor = std::function<PreferencesStore *()>;

    static inline const QString kSessionKey = QStringLiteral("vtrl_student_session");
    static inline const QString kLegacyTokenKey = QStringLiteral("vtrl_student_token");
    static inline const QString kClearPendingKey = QStringLiteral("vtrl_student_clear_pending");

    TokenManager(std::shared_ptr<SecureKeyStore> keyStore, std::shared_ptr<IIdentityAuth> identity,
                 std::shared_ptr<WallClock> clock, PreferencesAccessor preferences);

    // The pupil token when a pupil session is held (forceRefresh has no effect on it), else the personal
    // identity token, else none. Failures of the identity service propagate.
    QCoro::Task<std::optional<Bearer>> bearer(bool forceRefresh = false);
    // Holds the pupil session at once; with `persist` also stores it (throws SecureStorageWriteException when
    // that fails, leaving the in-memory session set), without it wipes any stored one.
    QCoro::Task<void> saveStudentSession(QString token, bool persist, QString userId);
    // Ends the held pupil session. With `ifToken`, only when that is still the held token.
    QCoro::Task<void> clearStudentToken(std::optional<QString> ifToken = std::nullopt);
    // Loads a stored pupil session at start; true when one was found unusable and wiped.
    QCoro::Task<bool> restore();

    // One event per clearing of a held pupil session.
    const Stream<std::monostate> &studentTokenCleared() const { return studentTokenCleared_; }
    bool hasStudentSession() const { return session_.has_value(); }
    std::optional<QString> studentUserId() const;
    // The held pupil token as it is, without any identity refresh (for comparing sessions); none without one.
    std::optional<QString> studentToken() const;
    const std::shared_ptr<IIdentityAuth> &identity() const { return identity_; }

    // The payload of a JSON Web Token, unverified; none unless it decodes to a JSON object.
    static std::optional<QJsonObject> jwtClaims(const QString &token);

private:
    struct StudentSession {
        QString token;
        QString userId;
    };

    void wipeStoredSession(bool markPending);
    void setClearPending(bool pending);
    std::optional<StudentSession> parseStored(const QString &text) const;

    std::shared_ptr<SecureKeyStore> keyStore_;
    std::shared_ptr<IIdentityAuth> identity_;
    std::shared_ptr<WallClock> clock_;
    PreferencesAccessor preferences_;
    std::optional<StudentSession> session_;
    Stream<std::monostate> studentTokenCleared_;
};
