/*
 * Wraps a QWebSocket, replacing it on each connect. The old socket is cut loose, and every handler
 * checks `socket_ == socket`, so events from a replaced socket are ignored. The client counts as
 * connected as soon as open() returns without failing. Frames sent before the handshake wait in
 * `pending_` until onOpened writes them. Errors go through fail, which drops the socket and emits
 * a stream error followed by "disconnected"; a peer close and disconnect() emit only
 * "disconnected".
 */
#include "app/core/network/web_socket_client_impl.h"

#include "app/core/utils/app_logger.h"

#include <QNetworkRequest>
#include <QUrl>
#include <QWebSocket>

// Drops the socket without emitting anything on the stream.
WebSocketClientImpl::~WebSocketClientImpl() { dropCurrent(); }

void WebSocketClientImpl::dropCurrent()
{
    pending_.clear();
    handshakeDone_ = false;
    if (QWebSocket *old = socket_.data()) {
        socket_ = nullptr;
        // Signals are cut before close(), so closing raises no event here.
        QObject::disconnect(old, nullptr, nullptr, nullptr);
        old->close();
        // Deleted later, because dropCurrent can run from inside one of this socket's own handlers
        // (through fail).
        old->deleteLater();
    }
}

void WebSocketClientImpl::connect(const QString &url, const QMap<QString, QString> &headers)
{
    dropCurrent();
    // dropCurrent leaves `connected_` alone; each caller clears it.
    connected_ = false;

    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        const QString reason = parsed.isValid() ? QStringLiteral("unsupported URL ") + url : parsed.errorString();
        stream_.addError({QStringLiteral("Connection failed: ") + reason, {}});
        stream_.add(WebSocketClientEvent::disconnectedSignal());
        return;
    }

    auto *socket = new QWebSocket();
    socket_ = socket;
    // The socket is the context object, so these connections end when it is deleted.
    QObject::connect(socket, &QWebSocket::connected, socket, [this, socket]() {
        if (socket_ == socket)
            onOpened();
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString &text) {
        if (socket_ != socket)
            return;
        AppLogger::d(QStringLiteral("WebSocket: Received data: ") + text);
        stream_.add(WebSocketClientEvent::textFrame(text));
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [this, socket](const QByteArray &bytes) {
        if (socket_ == socket)
            stream_.add(WebSocketClientEvent::binaryFrame(bytes));
    });
    // During open() a refusal is reported as "Connection failed"; afterwards it is reported as
    // "Connection error".
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket, [this, socket](QAbstractSocket::SocketError) {
        if (socket_ == socket)
            fail((opening_ ? QStringLiteral("Connection failed: ") : QStringLiteral("Connection error: ")) + socket->errorString());
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket]() {
        if (socket_ != socket)
            return;
        // A close by the peer or the network: the same cleanup as dropCurrent, but announced on
        // the stream.
        socket_ = nullptr;
        socket->deleteLater();
        connected_ = false;
        pending_.clear();
        handshakeDone_ = false;
        stream_.add(WebSocketClientEvent::disconnectedSignal());
    });

    QNetworkRequest request(parsed);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // QWebSocket refuses some requests (a line break encoded in the path, wss without TLS support) from
    // inside open(); that failure has then been reported already and the connection never counts as open.
    opening_ = true;
    socket->open(request);
    opening_ = false;
    // A refusal inside open() has already run fail(), which cleared `socket_`, so no "connected"
    // follows.
    if (socket_ != socket)
        return;

    connected_ = true;
    stream_.add(WebSocketClientEvent::connectedSignal());
}

void WebSocketClientImpl::fail(const QString &errorText)
{
    dropCurrent();
    connected_ = false;
    stream_.addError({errorText, {}});
    stream_.add(WebSocketClientEvent::disconnectedSignal());
}

void WebSocketClientImpl::onOpened()
{
    handshakeDone_ = true;
    // Emptied before writing, so the queue is clear once the flush starts.
    const QStringList frames = std::exchange(pending_, {});
    for (const QString &frame : frames)
        socket_->sendTextMessage(frame);
}

void WebSocketClientImpl::send(const QString &text)
{
    if (!connected_ || !socket_)
        return;
    if (handshakeDone_) {
        socket_->sendTextMessage(text);
        return;
    }
    // Example: with 100 frames held, the 101st displaces the oldest, so the queue stays at 100.
    if (pending_.size() >= maxPendingFrames) {
        AppLogger::w(QStringLiteral("WebSocketClientImpl: Too many frames before the handshake; dropping the oldest."));
        pending_.removeFirst();
    }
    pending_.append(text);
}

void WebSocketClientImpl::disconnect()
{
    dropCurrent();
    connected_ = false;
    stream_.add(WebSocketClientEvent::disconnectedSignal());
}
