#include "app/core/utils/json_fields.h"

#include "app/core/exceptions/app_exception.h"

#include <cmath>
#include <limits>

namespace json_fields {
namespace {

bool absent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw FormatException(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)));
}

qint64 toInteger(const QJsonValue &value, const QString &key)
{
    if (!value.isDouble())
        wrongType(key, "an integer");
    const double number = value.toDouble();
    // Range-checked before the conversion: a huge number is no integer of ours.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        wrongType(key, "an integer");
    return static_cast<qint64>(number);
}

} // namespace

qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return optionalInteger(object, key).value_or(fallback);
}

std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (absent(value))
        return std::nullopt;
    return toInteger(value, key);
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

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

QDateTime dateTime(const QJsonObject &object, const QString &key, const QDateTime &fallback)
{
    const auto value = optionalText(object, key);
    if (!value)
        return fallback;
    auto parsed = parseIsoDateTime(*value);
    if (!parsed)
        throw FormatException(QStringLiteral("\"%1\" is not a date-time").arg(key));
    return *parsed;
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
