#pragma once

// Exceptions thrown inside data sources. `exceptionWrapper` turns each into a Failure at the repository
// boundary; nothing else should catch them by type.

#include "app/core/exceptions/api_error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <exception>
#include <optional>

class AppException : public std::exception {
public:
    explicit AppException(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const char *what() const noexcept override { return utf8_.constData(); }
    const QString &message() const { return message_; }
    // The text form used in logs; never holds headers, bodies or tokens.
    virtual QString toString() const { return message_; }

private:
    QString message_;
    QByteArray utf8_;
};

// How an HTTP call failed, as the REST client reports it.
enum class HttpErrorKind { connectionTimeout, sendTimeout, receiveTimeout, badCertificate, badResponse, cancel, connectionError, unknown };
QString httpErrorKindName(HttpErrorKind kind);

// A failed HTTP call: kind, request method and path, and the reply when there was one.
class HttpClientException : public AppException {
public:
    struct Response {
        int statusCode = 0;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // lower-case names
        QByteArray header(const QByteArray &lowerName) const;
    };

    HttpClientException(HttpErrorKind kind, QString method, QString path, QString message,
                        std::optional<Response> response = std::nullopt, std::optional<ApiError> apiError = std::nullopt);

    HttpErrorKind kind() const { return kind_; }
    const QString &method() const { return method_; }
    const QString &path() const { return path_; }
    const std::optional<Response> &response() const { return response_; }
    // The parsed error body, when the error interceptor already parsed it.
    const std::optional<ApiError> &apiError() const { return apiError_; }
    void setApiError(ApiError error) { apiError_ = std::move(error); }
    QString toString() const override;

private:
    HttpErrorKind kind_;
    QString method_;
    QString path_;
    std::optional<Response> response_;
    std::optional<ApiError> apiError_;
};

// An error of the identity service (personal sign-in), with its error code ("invalid-credential", ...).
class IdentityException : public AppException {
public:
    IdentityException(QString code, QString message) : AppException(std::move(message)), code_(std::move(code)) {}
    const QString &code() const { return code_; }
    QString toString() const override { return QStringLiteral("[identity/%1] %2").arg(code_, message()); }

private:
    QString code_;
};

// Any other error of the cloud client.
class CloudException : public AppException {
public:
    using AppException::AppException;
};

// An operating-system socket error: connect, lookup or reset failure.
class SocketException : public AppException {
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("SocketException: ") + message(); }
};

// A failed or broken WebSocket connection.
class WebSocketClientException : public AppException {
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("WebSocketException: ") + message(); }
};

// Malformed text, number or JSON.
class FormatException : public AppException {
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("FormatException: ") + message(); }
};

// A value of server JSON with the wrong type: a text where a number belongs, a fraction where a whole number
// belongs, a number too large to be one of ours, a required key missing. The server broke its contract, so it
// maps to a server failure rather than to a validation one; existing handlers of FormatException still catch it.
class JsonTypeException : public FormatException {
public:
    using FormatException::FormatException;
    QString toString() const override { return QStringLiteral("JsonTypeException: ") + message(); }
};

// The Google sign-in gave no credential or was cancelled.
class SignInCancelledException : public AppException {
public:
    SignInCancelledException() : AppException(QStringLiteral("Sign in aborted by user")) {}
};

// The re-authentication before an account deletion gave no credential or was cancelled.
class ReauthenticationCancelledException : public AppException {
public:
    ReauthenticationCancelledException() : AppException(QStringLiteral("Account deletion was cancelled")) {}
};

// A password account's deletion was asked for without the password.
class InvalidCredentialsException : public AppException {
public:
    InvalidCredentialsException() : AppException(QStringLiteral("Invalid credentials provided")) {}
};

// An account deletion was asked for while nobody is signed in.
class UnauthenticatedException : public AppException {
public:
    UnauthenticatedException() : AppException(QStringLiteral("User is not authenticated")) {}
};

// Sign in with Apple authorization error; its code names what happened ("canceled", "unknown", ...).
class AppleAuthorizationException : public AppException {
public:
    AppleAuthorizationException(QString code, QString message) : AppException(std::move(message)), code_(std::move(code)) {}
    const QString &code() const { return code_; }

private:
    QString code_;
};
