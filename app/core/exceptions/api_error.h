#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The error body of one HTTP reply: {"error": {"code", "message", "details"}} or {"message"}.
struct ApiError {
    int statusCode = 0;
    QString code;    // never empty
    QString message; // never empty
    std::optional<QJsonObject> details;

    std::optional<int> retryAfterSeconds() const;
    bool teacherUnlockRequired() const;
    // "ApiError(429 HTTP_429: Request failed)"
    QString toString() const;

    // Parses a reply's status and body by the backend's error convention.
    static ApiError fromResponse(int statusCode, const QByteArray &body);

    bool operator==(const ApiError &) const = default;
};
