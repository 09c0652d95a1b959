/*
 * Builds the shared error replies and the checks of REST request bodies. The required readers wrap
 * the optional ones, so a member of the wrong type is reported before a missing one.
 */
#include "dev_backend/backend_http.h"

#include <QJsonDocument>

#include <cmath>

FakeReply validationFailed(const QString &reason)
{
    return FakeReply::error(400, QStringLiteral("VALIDATION_FAILED"), reason);
}

FakeReply notFound() { return FakeReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found")); }

std::expected<QJsonObject, FakeReply> jsonObjectBody(const RecordedRequest &request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // An empty body fails to parse, so it gets the same 400 as an array or a bare number.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(validationFailed(QStringLiteral("The body must be a JSON object")));
    return document.object();
}

std::expected<std::optional<QString>, QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing member and an explicit null both read as none.
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::unexpected(key + QStringLiteral(" must be text"));
    return std::optional<QString>(value.toString());
}

std::expected<std::optional<qint64>, QString> optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<qint64>();
    const double number = value.toDouble();
    // The number must be whole and within ±9.0e15, a range in which a double holds every integer
    // exactly. So 3.0 gives 3, while 3.5 and "3" are refused.
    if (!value.isDouble() || std::trunc(number) != number || std::fabs(number) > 9.0e15)
        return std::unexpected(key + QStringLiteral(" must be a whole number"));
    return std::optional<qint64>(static_cast<qint64>(number));
}

std::optional<qint64> wholeInRange(const QJsonValue &value, qint64 low, qint64 high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Both bounds are inclusive: with low 1 and high 10, the value 10 gives 10, while 10.5 and 11
    // give none.
    if (!std::isfinite(number) || number != std::trunc(number) || number < double(low) || number > double(high))
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::expected<QString, QString> requiredText(const QJsonObject &object, const QString &key)
{
    const auto text = optionalText(object, key);
    if (!text)
        return std::unexpected(text.error());
    // A null member reaches here as none too, so it counts as missing.
    if (!*text)
        return std::unexpected(key + QStringLiteral(" is required"));
    return **text;
}

std::expected<qint64, QString> requiredInteger(const QJsonObject &object, const QString &key)
{
    const auto number = optionalInteger(object, key);
    if (!number)
        return std::unexpected(number.error());
    if (!*number)
        return std::unexpected(key + QStringLiteral(" is required"));
    return **number;
}
