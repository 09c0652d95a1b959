/*
 * Reads a failed reply's JSON body into an ApiError, falling back to "HTTP_<status>" and "Request
 * failed" where the body gives no text. It also extracts optional hints from details.
 */
#include "app/core/exceptions/api_error.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

#include <QJsonDocument>

#include <cmath>

std::optional<qint64> ApiError::retryAfterSeconds() const
{
    if (!details)
        return std::nullopt;
    const QJsonValue value = details->value(QStringLiteral("retryAfterSeconds"));
    // Only JSON numbers count, so a string such as "30" gives no value.
    if (!value.isDouble())
        return std::nullopt;
    // Truncates toward zero: 2.9 becomes 2 and -1.5 becomes -1.
    const double seconds = std::trunc(value.toDouble());
    // Range-checked before it becomes an integer: 2^63 itself does not fit, so the upper bound is exclusive.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(seconds) || seconds < -kLimit || seconds >= kLimit)
        return std::nullopt;
    return static_cast<qint64>(seconds);
}

bool ApiError::teacherUnlockRequired() const
{
    // Only a literal JSON true counts; "true" or 1 does not.
    return details && details->value(QStringLiteral("teacherUnlockRequired")) == QJsonValue(true);
}

QString ApiError::toString() const
{
    // The first arg fills %1 with the status, and the two-string arg fills %2 and %3.
    return QStringLiteral("ApiError(%1 %2: %3)").arg(statusCode).arg(code, message);
}

ApiError ApiError::fromResponse(int statusCode, const QByteArray &body)
{
    ApiError error;
    error.statusCode = statusCode;
    const QString fallbackCode = QStringLiteral("HTTP_%1").arg(statusCode);
    const QString fallbackMessage = QStringLiteral("Request failed");
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A body that is not JSON, or is a JSON array, leaves root empty, so both fallbacks apply. For
    // example, 503 with "oops" gives HTTP_503 and "Request failed".
    const QJsonObject root = doc.isObject() ? doc.object() : QJsonObject();
    const QJsonValue errorValue = root.value(QStringLiteral("error"));
    if (errorValue.isObject()) {
        const QJsonObject e = errorValue.toObject();
        const QJsonValue details = e.value(QStringLiteral("details"));
        error.code = json_fields::nonEmptyText(e, QStringLiteral("code")).value_or(fallbackCode);
        error.message = json_fields::nonEmptyText(e, QStringLiteral("message")).value_or(fallbackMessage);
        // Details are kept only when they are an object; anything else leaves them unset.
        if (details.isObject())
            error.details = details.toObject();
        return error;
    }
    error.code = fallbackCode;
    // Without an "error" object, only a top-level message is read, and the code is always the
    // status fallback.
    error.message = json_fields::nonEmptyText(root, QStringLiteral("message")).value_or(fallbackMessage);
    return error;
}

std::optional<ApiError> ApiError::fromDio(const HttpClientException &error)
{
    // An error the interceptor already parsed takes precedence over parsing the raw reply again.
    if (error.apiError())
        return error.apiError();
    if (!error.response())
        return std::nullopt;
    return fromResponse(error.response()->statusCode, error.response()->body);
}
