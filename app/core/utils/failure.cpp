/*
 * Builds Failure values through one factory per kind and renders them as "Kind(code): message".
 * Only the api factory sets the retry hint and the teacher-unlock flag; the other factories leave
 * them at their defaults.
 */
#include "app/core/utils/failure.h"

QString failureKindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::server: return QStringLiteral("ServerFailure");
    case FailureKind::network: return QStringLiteral("NetworkFailure");
    case FailureKind::validation: return QStringLiteral("ValidationFailure");
    case FailureKind::auth: return QStringLiteral("AuthFailure");
    case FailureKind::cache: return QStringLiteral("CacheFailure");
    case FailureKind::api: return QStringLiteral("ApiException");
    }
    // Reached only for a value outside the declared kinds.
    return QStringLiteral("Failure");
}

Failure Failure::server(QString message, std::optional<QString> code) { return {FailureKind::server, std::move(message), std::move(code)}; }
Failure Failure::network(QString message, std::optional<QString> code) { return {FailureKind::network, std::move(message), std::move(code)}; }
Failure Failure::validation(QString message, std::optional<QString> code) { return {FailureKind::validation, std::move(message), std::move(code)}; }
Failure Failure::auth(QString message, std::optional<QString> code) { return {FailureKind::auth, std::move(message), std::move(code)}; }
Failure Failure::cache(QString message, std::optional<QString> code) { return {FailureKind::cache, std::move(message), std::move(code)}; }
Failure Failure::api(QString message, std::optional<QString> code, std::optional<qint64> retryAfterSeconds, bool teacherUnlockRequired)
{
    return {FailureKind::api, std::move(message), std::move(code), retryAfterSeconds, teacherUnlockRequired};
}

QString Failure::toString() const
{
    QString text = failureKindName(kind);
    // The parenthesised code appears only when one is set: Failure::auth("Bad").toString() gives
    // "AuthFailure: Bad", while Failure::network() gives "NetworkFailure(NETWORK_ERROR): No
    // internet connection".
    if (code)
        text += QStringLiteral("(%1)").arg(*code);
    return text + QStringLiteral(": ") + message;
}
