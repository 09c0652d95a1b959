#pragma once

#include <QJsonValue>
#include <QString>

// The text frames of the live connection. Envelopes are written with "event" first, which QJsonDocument
// (sorting keys) cannot do, so they are assembled here.
class WsFrameCodec {
public:
    // {"event": event, "data": data}
    static QString envelope(const QString &event, const QJsonValue &data);
    // {"type": "ping", "timestamp": ms}
    static QString ping(qint64 timestampMs);
    // {"type": "pong", "timestamp": the ping's timestamp, as it came}
    static QString pong(const QJsonValue &timestamp);
    // Any JSON value as compact text (undefined becomes null).
    static QString compact(const QJsonValue &value);
};
