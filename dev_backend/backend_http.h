#pragma once

// Shared pieces of the backend's REST answers: the error body, body checks, query and path values.

#include "fake_backend/fake_http_server.h"

#include <QJsonObject>

#include <expected>
#include <optional>

// 400 "VALIDATION_FAILED" with a short reason.
FakeReply validationFailed(const QString &reason);
FakeReply notFound();
// The request body as a JSON object, or the 400 reply for anything else.
std::expected<QJsonObject, FakeReply> jsonObjectBody(const RecordedRequest &request);

// Members of a request body. A missing member (or null, where allowed) is none; a member of the wrong type is
// an error naming it.
std::expected<std::optional<QString>, QString> optionalText(const QJsonObject &object, const QString &key);
std::expected<std::optional<qint64>, QString> optionalInteger(const QJsonObject &object, const QString &key);
// A JSON number holding a whole value within [low, high]; none otherwise (a text, a fraction, out of range).
std::optional<qint64> wholeInRange(const QJsonValue &value, qint64 low, qint64 high);
std::expected<QString, QString> requiredText(const QJsonObject &object, const QString &key);
std::expected<qint64, QString> requiredInteger(const QJsonObject &object, const QString &key);
