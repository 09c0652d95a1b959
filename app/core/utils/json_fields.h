#pragma once

#include "app/core/exceptions/app_exception.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Readers of server JSON. Missing or null gives the fallback (or none); a present value of the wrong type
// throws JsonTypeException naming the key. A date-time text that does not parse and a reply that is not an object
// are bad input: a plain FormatException. A record whose key is required reads the required form, or passes the optional form through
// required(). The lenient readers below are the exception: they never throw.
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
// A 64-bit figure shown or kept as an int: beyond the int range it stops at the range's end.
int clampedInt(qint64 value);
// A 64-bit figure as an int, or none when it lies beyond the int range.
std::optional<int> intIfFits(qint64 value);
QString text(const QJsonObject &object, const QString &key, const QString &fallback);
std::optional<QString> optionalText(const QJsonObject &object, const QString &key);

// Required forms: missing or null throws JsonTypeException naming the key.
QString requiredText(const QJsonObject &object, const QString &key);
qint64 requiredTruncatedInteger(const QJsonObject &object, const QString &key);
QDateTime requiredDateTime(const QJsonObject &object, const QString &key);

bool boolean(const QJsonObject &object, const QString &key, bool fallback);
std::optional<bool> optionalBoolean(const QJsonObject &object, const QString &key);
// An ISO-8601 text as local time; a text that does not parse throws FormatException.
QDateTime dateTime(const QJsonObject &object, const QString &key, const QDateTime &fallback);
std::optional<QDateTime> optionalDateTime(const QJsonObject &object, const QString &key);
// An object, or none when missing or null; another type throws.
std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key);
// A list, or none when missing or null; another type throws.
std::optional<QJsonArray> optionalArray(const QJsonObject &object, const QString &key);
// A list of texts, or none when missing or null; another type, or an entry that is not a text, throws.
std::optional<QStringList> optionalTextList(const QJsonObject &object, const QString &key);
// A value that must be an object (a reply, a list entry); another type throws JsonTypeException
// "<what> is not a JSON object".
QJsonObject objectOf(const QJsonValue &value, const QString &what);
// A request's reply, which must be an object; another type is bad input: FormatException
// "<record>: the reply is not a JSON object".
QJsonObject replyObject(const QJsonValue &reply, const QString &record);
// An ISO-8601 text parsed to local time, or none.
std::optional<QDateTime> parseIsoDateTime(const QString &text);

// Lenient readers, which never throw: for records and events that drop what they cannot use.
// A text that is not empty; missing, null, another type and "" are none.
std::optional<QString> nonEmptyText(const QJsonObject &object, const QString &key);
// A text, empty or not; anything else is none (or the fallback).
std::optional<QString> lenientText(const QJsonValue &value);
std::optional<QString> lenientText(const QJsonObject &object, const QString &key);
QString lenientText(const QJsonObject &object, const QString &key, const QString &fallback);

// Writer: puts `value` under `key` when present; an absent value leaves the key out.
void insertIfPresent(QJsonObject &object, const QString &key, const std::optional<QString> &value);

// Throws JsonTypeException for a required key that was missing or null.
[[noreturn]] void throwMissing(const QString &key);
template <typename T>
T required(std::optional<T> value, const QString &key)
{
    if (!value)
        throwMissing(key);
    return std::move(*value);
}

// Runs `read`; a wrong or missing field it meets becomes a FormatException whose message starts with `record`:
// for records whose bad field is bad input (a validation failure) rather than a server fault.
template <typename Read>
auto asFormatFailure(const QString &record, Read &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const JsonTypeException &e) {
        throw FormatException(record + QStringLiteral(": ") + e.message());
    }
}

} // namespace json_fields
