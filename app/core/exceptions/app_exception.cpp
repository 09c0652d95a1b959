/*
 * Gives each HTTP failure kind its log name, finds reply headers by name, and builds the log text
 * of a failed HTTP call from its kind, method, path, status and error code.
 */
#include "app/core/exceptions/app_exception.h"

QString httpErrorKindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpErrorKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badCertificate: return QStringLiteral("badCertificate");
    case HttpErrorKind::badResponse: return QStringLiteral("badResponse");
    case HttpErrorKind::cancel: return QStringLiteral("cancel");
    case HttpErrorKind::connectionError: return QStringLiteral("connectionError");
    case HttpErrorKind::unknown: return QStringLiteral("unknown");
    }
    // Reached only for a value outside the listed enumerators, such as one cast from a plain
    // integer.
    return QStringLiteral("unknown");
}

QByteArray HttpClientException::Response::header(const QByteArray &lowerName) const
{
    // Names are compared byte for byte, so the caller must pass the lower-case name; the first
    // match wins and a missing header gives an empty array.
    for (const auto &[name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

HttpClientException::HttpClientException(HttpErrorKind kind, QString method, QString path, QString message,
                                         std::optional<Response> response, std::optional<ApiError> apiError)
    : AppException(std::move(message)), kind_(kind), method_(std::move(method)), path_(std::move(path)),
      response_(std::move(response)), apiError_(std::move(apiError))
{
}

QString HttpClientException::toString() const
{
    // Method, path, status and the error body's code only: never headers, bodies or tokens.
    // The query is left out: it may carry values that must not reach a log.
    QString text = QStringLiteral("HttpClientException [%1] %2 %3")
                       .arg(httpErrorKindName(kind_), method_, path_.section(QLatin1Char('?'), 0, 0));
    // Status and code are appended only when present, e.g. kind badResponse, GET "/users?page=2",
    // status 404 and code "NOT_FOUND" give "HttpClientException [badResponse] GET /users -> 404
    // NOT_FOUND".
    if (response_)
        text += QStringLiteral(" -> %1").arg(response_->statusCode);
    if (apiError_)
        text += QStringLiteral(" ") + apiError_->code;
    return text;
}
