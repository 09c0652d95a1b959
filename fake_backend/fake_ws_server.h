#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include "fake_backend/held_heads.h"

#include <QHash>

#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class TimerFactory;
class QWebSocket;
class QWebSocketServer;

// The WebSocket side of the fake backend, on 127.0.0.1 and a random port. A QTcpServer reads each upgrade
// request itself: a wrong bearer gets "401 Unauthorized" and a closed socket; otherwise the socket goes to a
// QWebSocketServer. The test scripts what the server sends and reads what the client sent. By default the
// server greets each connection with the {"event":"connected"} envelope and answers pings with pongs.
// A stateful backend tags each connection with the user its token belongs to and talks to one connection,
// to all connections of a user, or to everyone.
// Input is bounded: an upgrade request longer than `maxUpgradeRequest` gets "431" and a closed socket, frames and
// messages longer than `maxIncomingMessage` close the connection, and every socket goes when its peer does,
// upgraded or not. An upgrade request that never completes, or the oldest of one too many, is refused as
// HeldHeads says.
// Output is bounded too: a connection with more than `maxQueuedOutput` bytes waiting to be written (a client
// that sends and never reads) is dropped. What one connection's frames make the server send to others (the
// relays of its events) is charged to that sender's learner, all of the learner's connections together (one
// without a learner on its own): past `relayBudget` bytes within one `relayWindow`, each of them that makes the
// server relay more is dropped and nothing more of it is passed on, so a client that floods events, from
// however many connections, cannot fill the output of a reader that keeps up.

// One open connection as the server sees it.
struct WsConnection {
    quint64 id = 0;
    QString user;  // from the token check; empty when no check is set
    QString token; // the bearer of the handshake, without "Bearer "
};

class FakeWsServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxUpgradeRequest = 16 * 1024;
    static constexpr qsizetype maxIncomingMessage = 64 * 1024;
    // Far more than any burst of events the backend sends at once.
    static constexpr qint64 maxQueuedOutput = 1024 * 1024;
    // What one sender's frames may make the server send to other connections within a window: a quarter of the
    // output bound, and hundreds of times what a client playing a match sends.
    static constexpr qint64 relayBudget = 256 * 1024;
    static constexpr std::chrono::seconds relayWindow{1};

    // Listens on a random port of 127.0.0.1.
    explicit FakeWsServer(QObject *parent = nullptr);
    // Listens on `port` of 127.0.0.1; isListening() tells whether that worked.
    explicit FakeWsServer(quint16 port, QObject *parent = nullptr);
    ~FakeWsServer() override;

    bool isListening() const { return tcp_.isListening(); }

    QString url() const;
    quint16 port() const { return tcp_.serverPort(); }

    // Handshake: only "Authorization: Bearer <token>" is accepted; with no token set, any request is.
    void setAcceptedToken(std::optional<QString> token) { acceptedToken_ = std::move(token); }
    // Handshake: the bearer token (without "Bearer ") is handed to `check`, which names its user or refuses it.
    // Used after the accepted token, when both are set.
    void setTokenCheck(std::function<std::optional<QString>(const QString &token)> check) { tokenCheck_ = std::move(check); }
    // Off: frames and handshake headers are no longer kept (a long run would keep every one).
    void setRecording(bool on) { recording_ = on; }
    // The Authorization header of every upgrade request, accepted or not, in arrival order.
    QStringList handshakeAuthorizations() const { return authorizations_; }
    int rejectedHandshakes() const { return rejected_; }
    int acceptedConnections() const { return accepted_; }
    bool hasOpenConnection() const;
    // Sockets accepted and not yet upgraded (their upgrade request is still coming, or is being refused).
    int socketsBeforeUpgrade() const { return beforeUpgrade_.count(); }
    // The deadlines of upgrade requests and the relay windows run on `timers` (not owned; it must outlive the
    // server) instead of real time.
    void setTimers(TimerFactory *timers);

    // Behaviour switches.
    void setGreetOnOpen(bool greet) { greetOnOpen_ = greet; }
    void setAnswerPings(bool answer) { answerPings_ = answer; }
    // Called for each envelope the client sends (after it is recorded), e.g. to answer "match_ready_ack".
    void setOnEnvelope(std::function<void(const QJsonObject &)> handler) { onEnvelope_ = std::move(handler); }
    // The same with the connection the envelope came on.
    void setOnConnectionEnvelope(std::function<void(const WsConnection &, const QJsonObject &)> handler)
    {
        onConnectionEnvelope_ = std::move(handler);
    }

    // Open connections in the order they opened.
    QList<WsConnection> connections() const;
    // Sending to one connection, to every connection of a user, or to all; false when nothing was open.
    bool sendEventTo(quint64 connectionId, const QString &event, const QJsonValue &data = QJsonValue());
    bool sendEventToUser(const QString &user, const QString &event, const QJsonValue &data = QJsonValue());
    bool sendEventToAll(const QString &event, const QJsonValue &data = QJsonValue());
    bool sendTextTo(quint64 connectionId, const QString &text);
    // Close handshake on one connection.
    void closeConnection(quint64 connectionId, const QString &reason = QStringLiteral("bye"));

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
    void connectionOpened(const WsConnection &connection);
    void connectionClosed(const WsConnection &connection);

private:
    void onTcpConnection();
    void inspectUpgrade(QTcpSocket *socket);
    void onWebSocketConnection();
    void onFrame(QWebSocket *socket, const QString &text);
    // Sends `text` on `socket`, and drops the connection when its output passes the bound.
    void sendOn(QWebSocket *socket, const QString &text);
    void dropIfFlooded(QWebSocket *socket);
    // Charges `bytes` sent to another connection to the sender whose frame is being handled: false when that
    // sender has passed its budget (it is being dropped, and the bytes are not sent).
    bool chargeRelay(qint64 bytes);
    void dropFloodingSender(QWebSocket *sender);
    // Whom a sender's relays are charged to: its learner, or the connection itself when it has none.
    QString senderKey(QWebSocket *sender) const;
    QWebSocket *current() const;
    QWebSocket *socketOf(quint64 connectionId) const;
    void listenOn(quint16 port);

    QTcpServer tcp_;
    QWebSocketServer *ws_;
    QList<QPointer<QWebSocket>> sockets_;
    std::optional<QString> acceptedToken_;
    std::function<std::optional<QString>(const QString &)> tokenCheck_;
    bool recording_ = true;
    void refuseUpgrade(QTcpSocket *socket, const QByteArray &statusLine);
    // Handshakes accepted but not yet opened, by the client's port; then the open connections.
    QHash<quint16, WsConnection> pending_;
    QHash<quint16, QPointer<QTcpSocket>> upgrading_;
    HeldHeads beforeUpgrade_;
    QHash<QWebSocket *, WsConnection> tags_;
    quint64 nextConnectionId_ = 0;
    std::function<void(const WsConnection &, const QJsonObject &)> onConnectionEnvelope_;
    QStringList authorizations_;
    int rejected_ = 0;
    int accepted_ = 0;
    bool greetOnOpen_ = true;
    bool answerPings_ = true;
    std::function<void(const QJsonObject &)> onEnvelope_;
    QStringList frames_;
    std::unique_ptr<TimerFactory> ownTimers_;
    TimerFactory *timers_;
    // The connection whose frame is being handled, while its handlers run.
    QWebSocket *handling_ = nullptr;
    // Bytes relayed for each learner (senderKey) in the current window; the window's timer lives in its scope.
    QHash<QString, qint64> relayed_;
    QPointer<QObject> relayWindowScope_;
    // Senders past their budget, until their connection is gone.
    QSet<QWebSocket *> flooding_;
};
