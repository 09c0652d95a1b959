#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Strict readers of transfer records: a wrong type is a FormatException, never a silent default.
namespace json_fields {
QString requiredString(const QJsonObject &json, const QString &key);
// Absent or null: none.
std::optional<QString> optionalString(const QJsonObject &json, const QString &key);
} // namespace json_fields
