#pragma once

#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>

enum class FailureKind { server, network, validation, auth, cache, api };
QString failureKindName(FailureKind kind);

// The error value of every repository operation. `api` is a failed REST call and may carry the server's
// retry hint and teacher-unlock flag.
struct Failure {
    FailureKind kind = FailureKind::server;
    QString message;
    std::optional<QString> code{}; // upper-case word ("NETWORK_ERROR", "HTTP_503")
    // 64-bit: lockouts may last up to 2^31 s, which an int cannot hold.
    std::optional<qint64> retryAfterSeconds{};
    bool teacherUnlockRequired = false;

    static Failure server(QString message, std::optional<QString> code = std::nullopt);
    static Failure network(QString message = QStringLiteral("No internet connection"),
                           std::optional<QString> code = QStringLiteral("NETWORK_ERROR"));
    static Failure validation(QString message, std::optional<QString> code = std::nullopt);
    static Failure auth(QString message, std::optional<QString> code = std::nullopt);
    static Failure cache(QString message, std::optional<QString> code = std::nullopt);
    static Failure api(QString message, std::optional<QString> code = std::nullopt,
                       std::optional<qint64> retryAfterSeconds = std::nullopt, bool teacherUnlockRequired = false);

    // "NetworkFailure(NETWORK_ERROR): No internet connection". Never holds headers, bodies or tokens.
    QString toString() const;
    bool operator==(const Failure &) const = default;
};

template <typename T>
using Result = std::expected<T, Failure>;
using VoidResult = std::expected<void, Failure>;
