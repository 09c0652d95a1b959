/*
 * Converts the played-dates column between stored JSON text and a list of date texts; encode's
 * compact output parses back to the same list, in the same order.
 */
#include "app/core/utils/played_dates.h"

#include "app/core/exceptions/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace PlayedDates {

QStringList parse(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Broken JSON and a valid document that is not an array fail alike, with one message.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw FormatException(QStringLiteral("played dates are not a JSON array"));
    QStringList dates;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            throw FormatException(QStringLiteral("a played date is not a text"));
        dates << value.toString();
    }
    return dates;
}

QString encode(const QStringList &dates)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(dates)).toJson(QJsonDocument::Compact));
}

} // namespace PlayedDates
