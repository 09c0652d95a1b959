/*
 * Provides the request and reply helpers of the REST chain: header lookup and replacement that
 * ignore case, the byte form of a request body, and the decoding of a reply body into JSON or
 * text.
 */
#include "app/core/api/api_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<QString> ApiRequest::header(const QString &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

// The first matching header has its value replaced in place, keeping its original spelling and
// position. For example, setting "content-type" over "Content-Type" leaves the name
// "Content-Type". A name with no match is appended.
void ApiRequest::setHeader(const QString &name, const QString &value)
{
    for (auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray ApiRequest::encodedBody() const
{
    if (body.isObject())
        return QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    if (body.isArray())
        return QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    if (body.isString())
        return body.toString().toUtf8();
    if (body.isUndefined())
        return {};
    // Numbers, booleans and null are serialised inside a one-element array, and the brackets are
    // then cut off. For example, true becomes "[true]", which becomes "true".
    return QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// The match is exact. Callers must pass a lower-case name, since send stores reply header names
// lower-cased.
QByteArray ApiResponse::header(const QByteArray &lowerName) const
{
    for (const auto &[k, v] : headers)
        if (k == lowerName)
            return v;
    return {};
}

QJsonValue decodeReplyBody(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return QJsonValue::Null;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isObject())
            return doc.object();
        if (doc.isArray())
            return doc.array();
    }
    // A bare JSON scalar ("true", "3", "\"x\"") parses inside a list.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    // The size check keeps input like "1,2" as text. It becomes "[1,2]" with two elements, so it
    // is not taken as a single value.
    if (error.error == QJsonParseError::NoError && wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().at(0);
    return QString::fromUtf8(body);
}
