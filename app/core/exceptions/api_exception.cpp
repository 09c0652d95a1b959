/*
 * Turns a failed HTTP call into an api Failure, taking the message, code, retry hint and
 * teacher-unlock flag from the parsed error body and falling back to the call's own message and
 * the reply's retry-after header.
 */
#include "app/core/exceptions/api_exception.h"

std::optional<qint64> ApiException::parseRetryAfter(const QByteArray &headerValue)
{
    const QByteArray text = headerValue.trimmed();
    qsizetype start = text.startsWith('+') ? 1 : 0;
    if (start >= text.size())
        return std::nullopt;
    // Only digits may follow an optional plus, so "-5", "1.5" or a bare "+" give none; a digit run
    // too large for qint64 fails in toLongLong instead.
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    bool ok = false;
    const qint64 seconds = text.mid(start).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return seconds;
}

Failure ApiException::fromDioError(const HttpClientException &error)
{
    const std::optional<ApiError> apiError = ApiError::fromDio(error);
    QString message = apiError ? apiError->message : error.message();
    if (message.isEmpty())
        message = QStringLiteral("An unexpected error occurred");
    std::optional<qint64> retryAfter = apiError ? apiError->retryAfterSeconds() : std::nullopt;
    if (!retryAfter && error.response())
        retryAfter = parseRetryAfter(error.response()->header("retry-after"));
    return Failure::api(message, apiError ? std::optional<QString>(apiError->code) : std::nullopt, retryAfter,
                        apiError && apiError->teacherUnlockRequired());
}
