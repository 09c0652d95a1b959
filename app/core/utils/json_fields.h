#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>

// Readers of server JSON. Missing or null gives the fallback (or none); a present value of the wrong type
// throws JsonTypeException naming the key. Only a date-time text that does not parse throws a plain
// FormatException. A record whose key is required reads the optional form and passes it through required().
namespace json_fields {

// A whole JSON number within ±2^53: a fraction, a non-finite or larger number, or another type throws.
qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback);
std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key);
// Any JSON number, truncated toward zero: for values the server may send as a fraction. A non-finite number,
// one beyond ±2^53 or another type throws.
qint64 truncatedInteger(const QJsonObject &object, const QString &key, qint64 fallback);
std::optional<qint64> optionalTruncatedInteger(const QJsonObject &object, const QString &key);
// A whole number read above, for a field kept as an int: one beyond the int range throws JsonTypeException.
int fittedInt(qint64 value, const QString &key);
// truncatedInteger that must fit an int.
int truncatedInt(const QJsonObject &object, const QString &key, int fallback);
QString text(const QJsonObject &object, const QString &key, const QString &fallback);
std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
bool boolean(const QJsonObject &object, const QString &key, bool fallback);
std::optional<bool> optionalBoolean(const QJsonObject &object, const QString &key);
// An ISO-8601 text as local time; a text that does not parse throws FormatException.
QDateTime dateTime(const QJsonObject &object, const QString &key, const QDateTime &fallback);
std::optional<QDateTime> optionalDateTime(const QJsonObject &object, const QString &key);
// An object, or none when missing or null; another type throws.
std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key);
// An ISO-8601 text parsed to local time, or none.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

// Throws JsonTypeException for a required key that was missing or null.
[[noreturn]] void throwMissing(const QString &key);
template <typename T>
T required(std::optional<T> value, const QString &key)
{
    if (!value)
        throwMissing(key);
    return std::move(*value);
}

} // namespace json_fields
