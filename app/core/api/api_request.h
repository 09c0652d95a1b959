#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <chrono>
#include <optional>

// One REST call as the interceptors see it. `extra` holds per-request values that travel with the request
// through retries; `id` identifies the call (kept across retries).
struct ApiRequest {
    quint64 id = 0;
    QString method; // upper case
    QString path;   // relative to the base URL, as the caller gave it
    QUrl url;       // full URL, query included
    QList<QPair<QString, QString>> headers;
    QJsonValue body = QJsonValue::Undefined; // undefined: no body
    QUrlQuery query;
    QVariantMap extra;
    // Time allowed for the reply once the request has been sent; none: no limit (the client's default).
    std::optional<std::chrono::milliseconds> receiveTimeout;

    // Header names are matched without regard to case.
    std::optional<QString> header(const QString &name) const;
    bool hasHeader(const QString &name) const { return header(name).has_value(); }
    void setHeader(const QString &name, const QString &value);
    bool hasBody() const { return !body.isUndefined(); }
    // The body as sent: JSON for objects and lists, the text itself for a text body.
    QByteArray encodedBody() const;
};

// A reply with a status in the 2xx range.
struct ApiResponse {
    int statusCode = 0;
    QJsonValue data = QJsonValue::Null; // decoded body: JSON, else its text; null when empty
    QByteArray rawBody;
    QList<QPair<QByteArray, QByteArray>> headers; // lower-case names
    ApiRequest request;

    QByteArray header(const QByteArray &lowerName) const;
};

// The decoded form of a reply body: JSON when it parses, else the text; null when empty.
QJsonValue decodeReplyBody(const QByteArray &body);
