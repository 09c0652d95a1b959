#pragma once

#include <QJsonValue>
#include <QString>

// Log-safe text of request and reply data.
namespace LogRedaction {
// Replaces, in every JSON object at any depth (lists included), the value of each member whose key in lower
// case is a secret or personal datum (tokens, PIN, password, user and display names, e-mail) with "***".
QJsonValue redact(const QJsonValue &value);
// none → "null"; otherwise the redacted value, objects and lists as JSON indented by two spaces, anything
// else as its text form.
QString pretty(const QJsonValue &value);
bool isSensitiveKey(const QString &key);
} // namespace LogRedaction
