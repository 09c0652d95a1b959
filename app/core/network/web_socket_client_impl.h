#pragma once

#include "app/core/network/web_socket_client.h"

#include <QPointer>
#include <QStringList>

class QWebSocket;

// WebSocketClient over QWebSocket. The client counts as connected from the moment a connection is opened.
// QWebSocket drops frames written before its handshake completes, so those are held here (a few, oldest
// dropped first) and written once the handshake completes, or discarded when it fails.
class WebSocketClientImpl final : public WebSocketClient {
public:
    static constexpr int maxPendingFrames = 100;

    WebSocketClientImpl() = default;
    ~WebSocketClientImpl() override;
    WebSocketClientImpl(const WebSocketClientImpl &) = delete;
    WebSocketClientImpl &operator=(const WebSocketClientImpl &) = delete;

    void connect(const QString &url, const QMap<QString, QString> &headers) override;
    void send(const QString &text) override;
    void disconnect() override;
    const Stream<WebSocketClientEvent> &stream() const override { return stream_; }
    bool isConnected() const override { return connected_; }

private:
    // Closes the current connection without a signal; its later events are ignored.
    void dropCurrent();
    void fail(const QString &errorText);
    void onOpened();

    QPointer<QWebSocket> socket_;
    bool connected_ = false;
    bool handshakeDone_ = false;
    bool opening_ = false; // inside QWebSocket::open(), whose own refusals count as failing at once
    QStringList pending_;
    Stream<WebSocketClientEvent> stream_;
};
