/*
 * Reads typed fields out of JSON objects under one rule: a missing or null field is absent and
 * yields none or the fallback, while a present field of the wrong type throws JsonTypeException
 * naming the key. Numbers are accepted only when finite and within ±2^53. They are then either
 * required to be whole or truncated, and can be narrowed to int by checking, clamping or throwing.
 * The lenient readers treat any non-string as absent instead of throwing. Date-times are read as
 * ISO text, and a string that does not parse throws FormatException.
 */
#include "app/core/utils/json_fields.h"

#include "app/core/exceptions/app_exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace json_fields {
namespace {

// The largest magnitude a double holds every whole number up to; beyond it no count or score of ours lies.
constexpr double kMaxWhole = 9007199254740992.0; // 2^53

// Both undefined (key missing) and JSON null count as absent.
bool absent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw JsonTypeException(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)));
}

// Range-checked before the conversion, which is undefined for a double outside qint64.
double finiteNumber(const QJsonValue &value, const QString &key, const char *expected)
{
    if (!value.isDouble())
        wrongType(key, expected);
    const double number = value.toDouble();
    // NaN, infinities and anything beyond 2^53 throw; for example, 1e20 is rejected before the
    // qint64 cast.
    if (!std::isfinite(number) || std::fabs(number) > kMaxWhole)
        wrongType(key, expected);
    return number;
}

// The value under `key`; none when missing or null; a value that fails `isType` throws.
std::optional<QJsonValue> present(const QJsonObject &object, const QString &key, bool (QJsonValue::*isType)() const,
                                  const char *expected)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    // Calls the QJsonValue predicate passed in, so one helper serves strings, booleans, objects
    // and arrays.
    if (!(value.*isType)())
        wrongType(key, expected);
    return value;
}

} // namespace

void throwMissing(const QString &key)
{
    throw JsonTypeException(QStringLiteral("\"%1\" is missing").arg(key));
}

// With fallback 0, a missing key gives 0, but the string "5" throws because only JSON numbers are
// accepted.
qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return optionalInteger(object, key).value_or(fallback);
}

std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    // Rejects anything that is not a JSON number, including numeric strings, before the
    // whole-number test.
    const double number = finiteNumber(value, key, "an integer");
    // For example, 3.0 passes and becomes 3, while 3.5 throws as not an integer.
    if (std::trunc(number) != number)
        wrongType(key, "an integer");
    return static_cast<qint64>(number);
}

qint64 truncatedInteger(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return optionalTruncatedInteger(object, key).value_or(fallback);
}

std::optional<qint64> optionalTruncatedInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    // Truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<qint64>(std::trunc(finiteNumber(value, key, "a number")));
}

int fittedInt(qint64 value, const QString &key)
{
    const std::optional<int> fitted = intIfFits(value);
    if (!fitted)
        throw JsonTypeException(QStringLiteral("\"%1\" is out of range").arg(key));
    return *fitted;
}

int clampedInt(qint64 value)
{
    // Saturates instead of throwing: 3000000000 becomes 2147483647.
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> intIfFits(qint64 value)
{
    // Returns none when out of range; fittedInt turns that into an out-of-range exception.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int truncatedInt(const QJsonObject &object, const QString &key, int fallback)
{
    // Truncates and then range-checks: 2.7 gives 2, while 5e9 throws as out of range.
    return fittedInt(truncatedInteger(object, key, fallback), key);
}

QString text(const QJsonObject &object, const QString &key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    return present(object, key, &QJsonValue::isString, "a text").transform([](const QJsonValue &v) { return v.toString(); });
}

QString requiredText(const QJsonObject &object, const QString &key) { return required(optionalText(object, key), key); }

qint64 requiredTruncatedInteger(const QJsonObject &object, const QString &key)
{
    return required(optionalTruncatedInteger(object, key), key);
}

QDateTime requiredDateTime(const QJsonObject &object, const QString &key)
{
    return required(optionalDateTime(object, key), key);
}

std::optional<QString> nonEmptyText(const QJsonObject &object, const QString &key)
{
    // Uses the lenient reader, so a number or null under the key gives none instead of throwing,
    // and an empty string also gives none.
    std::optional<QString> value = lenientText(object, key);
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QString> lenientText(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> lenientText(const QJsonObject &object, const QString &key)
{
    return lenientText(object.value(key));
}

QString lenientText(const QJsonObject &object, const QString &key, const QString &fallback)
{
    return lenientText(object, key).value_or(fallback);
}

// Only JSON booleans are accepted; the string "true" throws.
bool boolean(const QJsonObject &object, const QString &key, bool fallback)
{
    return optionalBoolean(object, key).value_or(fallback);
}

std::optional<bool> optionalBoolean(const QJsonObject &object, const QString &key)
{
    return present(object, key, &QJsonValue::isBool, "true or false").transform([](const QJsonValue &v) { return v.toBool(); });
}

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // Parses ISO 8601 text and converts the result to local time.
    return parsed.toLocalTime();
}

std::optional<QDateTime> optionalDateTime(const QJsonObject &object, const QString &key)
{
    const auto value = optionalText(object, key);
    if (!value)
        return std::nullopt;
    auto parsed = parseIsoDateTime(*value);
    // A present string that fails to parse throws FormatException, whereas a non-string value
    // throws JsonTypeException through optionalText.
    if (!parsed)
        throw FormatException(QStringLiteral("\"%1\" is not a date-time").arg(key));
    return parsed;
}

QDateTime dateTime(const QJsonObject &object, const QString &key, const QDateTime &fallback)
{
    return optionalDateTime(object, key).value_or(fallback);
}

std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key)
{
    return present(object, key, &QJsonValue::isObject, "an object").transform([](const QJsonValue &v) { return v.toObject(); });
}

std::optional<QJsonArray> optionalArray(const QJsonObject &object, const QString &key)
{
    return present(object, key, &QJsonValue::isArray, "a list").transform([](const QJsonValue &v) { return v.toArray(); });
}

std::optional<QStringList> optionalTextList(const QJsonObject &object, const QString &key)
{
    const std::optional<QJsonArray> array = optionalArray(object, key);
    if (!array)
        return std::nullopt;
    QStringList texts;
    texts.reserve(array->size());
    // Every entry must be a string; a single number anywhere makes the whole list throw.
    for (const QJsonValue &entry : *array) {
        if (!entry.isString())
            wrongType(key, "a list of texts");
        texts << entry.toString();
    }
    return texts;
}

QJsonObject objectOf(const QJsonValue &value, const QString &what)
{
    // The `what` argument names the value in the message: "reply" gives "reply is not a JSON
    // object".
    if (!value.isObject())
        throw JsonTypeException(QStringLiteral("%1 is not a JSON object").arg(what));
    return value.toObject();
}

QJsonObject replyObject(const QJsonValue &reply, const QString &record)
{
    // Makes the same check as objectOf but throws FormatException naming the record.
    if (!reply.isObject())
        throw FormatException(QStringLiteral("%1: the reply is not a JSON object").arg(record));
    return reply.toObject();
}

void insertIfPresent(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    // An absent value leaves the key out entirely instead of writing null.
    if (value)
        object.insert(key, *value);
}

} // namespace json_fields
