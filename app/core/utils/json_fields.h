#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Strict readers of server JSON for the sync: a present value of the wrong type throws FormatException
// naming the key; missing or null gives the fallback.
namespace json_fields {

qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback);
std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key);
QString text(const QJsonObject &object, const QString &key, const QString &fallback);
std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
// An ISO-8601 text as local time; missing or null gives `fallback`, a text that does not parse throws.
QDateTime dateTime(const QJsonObject &object, const QString &key, const QDateTime &fallback);
// An object, or none when missing or null; another type throws.
std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key);
// An ISO-8601 text parsed to local time, or none.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

} // namespace json_fields
