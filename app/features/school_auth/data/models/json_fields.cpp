/*
 * Two strict readers for string fields; each throws FormatException naming the key when the type
 * is wrong.
 */
#include "app/features/school_auth/data/models/json_fields.h"

#include "app/core/exceptions/app_exception.h"

namespace json_fields {

QString requiredString(const QJsonObject &json, const QString &key)
{
    // A missing key reads as undefined, which is not a string, so absence throws as well.
    const QJsonValue value = json.value(key);
    if (!value.isString())
        throw FormatException(QStringLiteral("\"%1\" must be a string").arg(key));
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // {} and {"k": null} both give none, while {"k": 3} throws.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw FormatException(QStringLiteral("\"%1\" must be a string or null").arg(key));
    return value.toString();
}

} // namespace json_fields
