/*
 * Converts values read from a SqlRow into the plain text, integer or JSON values the handlers
 * need, each helper falling back to a default when the column holds another alternative; sqlText
 * goes the other way and turns an optional text into a value for binding.
 */
#pragma once

// Reading columns of the backend's own rows: NULL reads as empty text or 0.

#include "app/core/db/sql_value.h"

#include <QJsonValue>

#include <optional>

inline QString rowText(const SqlRow &row, const QString &column)
{
    const SqlValue value = row.value(column);
    // A whole number is turned into its decimal text, so an integer column still reads as a
    // string; any other alternative, a double included, reads as empty text.
    if (const QString *text = std::get_if<QString>(&value))
        return *text;
    if (const qint64 *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return {};
}

inline qint64 rowInt(const SqlRow &row, const QString &column)
{
    const SqlValue value = row.value(column);
    if (const qint64 *number = std::get_if<qint64>(&value))
        return *number;
    // The cast truncates toward zero, so 2.9 reads as 2 and -2.9 as -2.
    if (const double *real = std::get_if<double>(&value))
        return static_cast<qint64>(*real);
    return 0;
}

// Text or JSON null.
inline QJsonValue rowTextOrNull(const SqlRow &row, const QString &column)
{
    const SqlValue value = row.value(column);
    if (const QString *text = std::get_if<QString>(&value))
        return *text;
    return QJsonValue::Null;
}

// An absent text becomes a default-constructed SqlValue, and a present one, even an empty one, is
// bound as text.
inline SqlValue sqlText(const std::optional<QString> &text) { return text ? SqlValue(*text) : SqlValue(); }
