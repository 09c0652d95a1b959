#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <optional>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// The WebSocket side of the fake backend, on 127.0.0.1 and a random port. A QTcpServer reads each upgrade
// request itself: a wrong bearer gets "401 Unauthorized" and a closed socket; otherwise the socket goes to a
// QWebSocketServer. The test scripts what the server sends and reads what the client sent. By default the
// server greets each connection with the {"event":"connected"} envelope and answers pings with pongs.
class FakeWsServer : public QObject {
    Q_OBJECT
public:
    explicit FakeWsServer(QObject *parent = nullptr);
    ~FakeWsServer() override;

    QString url() const;
    quint16 port() const { return tcp_.serverPort(); }

    // Handshake: only "Authorization: Bearer <token>" is accepted; with no token set, any request is.
    void setAcceptedToken(std::optional<QString> token) { acceptedToken_ = std::move(token); }
    // The Authorization header of every upgrade request, accepted or not, in arrival order.
    QStringList handshakeAuthorizations() const { return authorizations_; }
    int rejectedHandshakes() const { return rejected_; }
    int acceptedConnections() const { return accepted_; }
    bool hasOpenConnection() const;

    // Behaviour switches.
    void setGreetOnOpen(bool greet) { greetOnOpen_ = greet; }
    void setAnswerPings(bool answer) { answerPings_ = answer; }
    // Called for each envelope the client sends (after it is recorded), e.g. to answer "match_ready_ack".
    void setOnEnvelope(std::function<void(const QJsonObject &)> handler) { onEnvelope_ = std::move(handler); }

    // Sending on the newest open connection.
    void sendText(const QString &text);
    void sendBinary(const QByteArray &bytes);
    void sendEvent(const QString &event, const QJsonValue &data = QJsonValue());
    void sendConnected();
    void sendPing(qint64 timestamp);
    // Close handshake with a normal close code.
    void closeConnection();
    // Drops the TCP connection without a close handshake.
    void resetConnection();

    // Every text frame received from the client on any connection, in order.
    QStringList receivedFrames() const { return frames_; }
    // Received envelopes ({"event", "data"}), optionally only those of one event name.
    QList<QJsonObject> receivedEnvelopes(const QString &event = {}) const;
    // Received ping / pong frames.
    QList<QJsonObject> receivedOfType(const QString &type) const;
    void clearReceived() { frames_.clear(); }

signals:
    void frameReceived(const QString &text);
    void clientConnected();
    void clientDisconnected();

private:
    void onTcpConnection();
    void inspectUpgrade(QTcpSocket *socket);
    void onWebSocketConnection();
    void onFrame(QWebSocket *socket, const QString &text);
    QWebSocket *current() const;

    QTcpServer tcp_;
    QWebSocketServer *ws_;
    QList<QPointer<QWebSocket>> sockets_;
    std::optional<QString> acceptedToken_;
    QStringList authorizations_;
    int rejected_ = 0;
    int accepted_ = 0;
    bool greetOnOpen_ = true;
    bool answerPings_ = true;
    std::function<void(const QJsonObject &)> onEnvelope_;
    QStringList frames_;
};
