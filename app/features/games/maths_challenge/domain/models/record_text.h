#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text form the maths records share: "Name(field: value, ...)", lists in square brackets, an absent
// value as "null". Strings appear as they are, without quotes.
namespace record_text {

inline QString list(const QStringList &items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

inline QString boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

inline QString orNull(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

// fields are "name: value" pieces in declaration order.
inline QString record(const QString &name, const QStringList &fields)
{
    return name + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace record_text
