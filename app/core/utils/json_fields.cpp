#include "app/core/utils/json_fields.h"

#include "app/core/exceptions/app_exception.h"

#include <cmath>
#include <limits>

namespace json_fields {
namespace {

// The largest magnitude a double holds every whole number up to; beyond it no count or score of ours lies.
constexpr double kMaxWhole = 9007199254740992.0; // 2^53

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
    if (!std::isfinite(number) || std::fabs(number) > kMaxWhole)
        wrongType(key, expected);
    return number;
}

} // namespace

void throwMissing(const QString &key)
{
    throw JsonTypeException(QStringLiteral("\"%1\" is missing").arg(key));
}

qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return optionalInteger(object, key).value_or(fallback);
}

std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    const double number = finiteNumber(value, key, "an integer");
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
    return static_cast<qint64>(std::trunc(finiteNumber(value, key, "a number")));
}

int fittedInt(qint64 value, const QString &key)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonTypeException(QStringLiteral("%1 is out of range").arg(key));
    return static_cast<int>(value);
}

int truncatedInt(const QJsonObject &object, const QString &key, int fallback)
{
    return fittedInt(truncatedInteger(object, key, fallback), key);
}

QString text(const QJsonObject &object, const QString &key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

bool boolean(const QJsonObject &object, const QString &key, bool fallback)
{
    return optionalBoolean(object, key).value_or(fallback);
}

std::optional<bool> optionalBoolean(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isBool())
        wrongType(key, "true or false");
    return value.toBool();
}

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

std::optional<QDateTime> optionalDateTime(const QJsonObject &object, const QString &key)
{
    const auto value = optionalText(object, key);
    if (!value)
        return std::nullopt;
    auto parsed = parseIsoDateTime(*value);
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
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    if (!value.isObject())
        wrongType(key, "an object");
    return value.toObject();
}

} // namespace json_fields
