#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class HttpClientException;

// The error body of one HTTP reply: {"error": {"code", "message", "details"}} or {"message"}.
struct ApiError {
    int statusCode = 0;
    QString code;    // never empty
    QString message; // never empty
    std::optional<QJsonObject> details;

    std::optional<qint64> retryAfterSeconds() const;
    bool teacherUnlockRequired() const;
    // "ApiError(429 HTTP_429: Request failed)"
    QString toString() const;

    // Parses a reply's status and body by the backend's error convention.
    static ApiError fromResponse(int statusCode, const QByteArray &body);
    // The error carried by a failed HTTP call: the one the error interceptor already parsed, else the one
    // parsed from its reply, or none when there was no reply.
    static std::optional<ApiError> fromDio(const HttpClientException &error);

    bool operator==(const ApiError &) const = default;
};
