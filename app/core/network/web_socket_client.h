#pragma once

#include "app/core/utils/stream.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// One event of a WebSocket client's stream. The kind keeps a server frame whose text happens to be
// "connected" or "disconnected" apart from the client's own signals of those names.
struct WebSocketClientEvent {
    enum class Kind { textFrame, binaryFrame, connected, disconnected };
    Kind kind = Kind::textFrame;
    QString text;      // the frame's text for textFrame; the signal's name for connected / disconnected
    QByteArray binary; // the frame's bytes for binaryFrame

    static WebSocketClientEvent textFrame(QString text) { return {Kind::textFrame, std::move(text), {}}; }
    static WebSocketClientEvent binaryFrame(QByteArray bytes) { return {Kind::binaryFrame, {}, std::move(bytes)}; }
    static WebSocketClientEvent connectedSignal() { return {Kind::connected, QStringLiteral("connected"), {}}; }
    static WebSocketClientEvent disconnectedSignal() { return {Kind::disconnected, QStringLiteral("disconnected"), {}}; }
};

// The thin transport under the WebSocket service: one connection at a time, text frames out, everything
// that happens on one stream (frames, the "connected"/"disconnected" signals, and errors as stream errors).
// It knows nothing of envelopes, pings or reconnects, and never throws.
class WebSocketClient {
public:
    virtual ~WebSocketClient() = default;

    // Replaces any current connection by a new one; returns without waiting for the handshake.
    virtual void connect(const QString &url, const QMap<QString, QString> &headers) = 0;
    // Writes one text frame on the current connection; dropped without notice when disconnected.
    virtual void send(const QString &text) = 0;
    // Closes the current connection and raises "disconnected".
    virtual void disconnect() = 0;
    // Broadcast; events that arrive while nobody listens are lost.
    virtual const Stream<WebSocketClientEvent> &stream() const = 0;
    virtual bool isConnected() const = 0;
};
