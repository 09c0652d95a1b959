/*
 * Builds the live connection's text frames by joining compact JSON pieces, which keeps "event"
 * before "data". Scalars go through Qt's serializer, so quoting and escaping come from
 * QJsonDocument.
 */
#include "app/core/network/ws_frame_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString WsFrameCodec::compact(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    // A scalar: write it inside an array and take the brackets off again.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Example: 42 is written as "[42]", and stripping the brackets leaves "42"; a string keeps its
    // quotes and escapes.
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

QString WsFrameCodec::envelope(const QString &event, const QJsonValue &data)
{
    // The event name also goes through compact, so it is quoted and escaped.
    return QStringLiteral("{\"event\":") + compact(QJsonValue(event)) + QStringLiteral(",\"data\":") + compact(data)
        + QLatin1Char('}');
}

QString WsFrameCodec::ping(qint64 timestampMs)
{
    return QStringLiteral("{\"type\":\"ping\",\"timestamp\":%1}").arg(timestampMs);
}

QString WsFrameCodec::pong(const QJsonValue &timestamp)
{
    return QStringLiteral("{\"type\":\"pong\",\"timestamp\":") + compact(timestamp) + QLatin1Char('}');
}
