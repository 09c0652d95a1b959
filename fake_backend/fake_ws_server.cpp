/*
 * Runs a localhost WebSocket server for tests. A raw TCP listener peeks at each HTTP upgrade
 * request, refuses it when it is too large or its Authorization bearer token is not accepted, and
 * otherwise hands the socket to a QWebSocketServer, tagged with an id, a user and a token.
 * Incoming text frames can be recorded, pings are answered, and event envelopes go to callbacks.
 * Messages sent while one socket's frame is being handled are charged to that sender's user over a
 * shared time window, and a sender over budget is dropped. Any socket whose unsent output grows
 * too large is aborted.
 */
#include "fake_backend/fake_ws_server.h"

#include "app/platform/timer_factory.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <utility>

namespace {
// Invalid JSON and non-object documents both give an empty object, so callers simply see no
// "event" or "type".
QJsonObject parseObject(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
} // namespace

// Port 0 lets the system pick a free port, which url() then reports; timers come from an owned
// factory until setTimers replaces it.
FakeWsServer::FakeWsServer(QObject *parent)
    : QObject(parent), ws_(new QWebSocketServer(QStringLiteral("fake-backend"), QWebSocketServer::NonSecureMode, this)),
      beforeUpgrade_([this](QTcpSocket *socket, const QByteArray &statusLine) { refuseUpgrade(socket, statusLine); }),
      ownTimers_(std::make_unique<QtTimerFactory>()), timers_(ownTimers_.get())
{
    connect(&tcp_, &QTcpServer::newConnection, this, &FakeWsServer::onTcpConnection);
    connect(ws_, &QWebSocketServer::newConnection, this, &FakeWsServer::onWebSocketConnection);
    listenOn(0);
}

FakeWsServer::FakeWsServer(quint16 port, QObject *parent)
    : QObject(parent), ws_(new QWebSocketServer(QStringLiteral("fake-backend"), QWebSocketServer::NonSecureMode, this)),
      beforeUpgrade_([this](QTcpSocket *socket, const QByteArray &statusLine) { refuseUpgrade(socket, statusLine); }),
      ownTimers_(std::make_unique<QtTimerFactory>()), timers_(ownTimers_.get())
{
    connect(&tcp_, &QTcpServer::newConnection, this, &FakeWsServer::onTcpConnection);
    connect(ws_, &QWebSocketServer::newConnection, this, &FakeWsServer::onWebSocketConnection);
    listenOn(port);
}

// Listens on the loopback address only.
void FakeWsServer::listenOn(quint16 port) { tcp_.listen(QHostAddress::LocalHost, port); }

// Passing null falls back to the owned factory; a relay window that is already running keeps the
// timer it was given.
void FakeWsServer::setTimers(TimerFactory *timers)
{
    beforeUpgrade_.setTimers(timers);
    timers_ = timers ? timers : ownTimers_.get();
}

FakeWsServer::~FakeWsServer()
{
    // Each socket is disconnected from this object first, so its disconnected handler, which edits
    // `sockets_` and emits signals, cannot run while this object is being destroyed.
    for (const auto &socket : sockets_) {
        if (socket) {
            socket->disconnect(this);
            socket->abort();
        }
    }
}

QString FakeWsServer::url() const { return QStringLiteral("ws://127.0.0.1:%1/ws").arg(tcp_.serverPort()); }

void FakeWsServer::onTcpConnection()
{
    while (QTcpSocket *socket = tcp_.nextPendingConnection()) {
        beforeUpgrade_.take(socket);
        // Until the upgrade request is read, the socket holds no more than one.
        socket->setReadBufferSize(maxUpgradeRequest + 1);
        // More of the request may arrive later, so each read re-runs the inspection; the direct
        // call below covers bytes that are already buffered.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { inspectUpgrade(socket); });
        inspectUpgrade(socket);
    }
}

void FakeWsServer::refuseUpgrade(QTcpSocket *socket, const QByteArray &statusLine)
{
    // A bare HTTP status reply; the connection closes once it has been written.
    socket->write("HTTP/1.1 " + statusLine + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

// Peeks (does not consume) the upgrade request so the WebSocket server can still read it.
void FakeWsServer::inspectUpgrade(QTcpSocket *socket)
{
    // A socket that is already refused or disconnecting can still fire readyRead, and is ignored.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // One byte over the limit is peeked so that an oversized head can be told apart from one that
    // is still incomplete.
    const QByteArray head = socket->peek(maxUpgradeRequest + 1);
    const qsizetype end = head.indexOf("\r\n\r\n");
    // `end + 4` is the head's length including its blank line. An incomplete head under the limit
    // waits for more data, and one that fills the limit is refused.
    if (end < 0 || end + 4 > maxUpgradeRequest) {
        if (head.size() > maxUpgradeRequest)
            refuseUpgrade(socket, "431 Request Header Fields Too Large");
        return;
    }

    QString authorization;
    // Header names are compared case-insensitively, and a later Authorization line overrides an
    // earlier one; trimming also removes the '\r' left after splitting on '\n'.
    for (const QByteArray &line : head.left(end).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "authorization")
            authorization = QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    if (recording_)
        authorizations_ << authorization;

    const QString prefix = QStringLiteral("Bearer ");
    const QString token = authorization.startsWith(prefix) ? authorization.mid(prefix.size()) : QString();
    // The empty string means "accepted, no user". With `acceptedToken_` "abc", only the exact
    // header "Bearer abc" passes, `tokenCheck_` is then never asked, and the user stays empty.
    // Without `acceptedToken_`, `tokenCheck_` decides, and a missing token is refused. With
    // neither set, every request passes.
    std::optional<QString> user = QString();
    if (acceptedToken_ && authorization != prefix + *acceptedToken_)
        user.reset();
    else if (tokenCheck_)
        user = token.isEmpty() ? std::nullopt : tokenCheck_(token);
    if (!user) {
        ++rejected_;
        refuseUpgrade(socket, "401 Unauthorized");
        return;
    }
    // The WebSocket server owns it from here, and reads the rest of the request itself.
    socket->disconnect(this);
    beforeUpgrade_.release(socket);
    // A read buffer size of 0 removes the limit, so the WebSocket server can read frames of any
    // size.
    socket->setReadBufferSize(0);
    // The tag and the TCP socket are keyed by the peer port, which is how onWebSocketConnection
    // finds them again once the upgrade completes.
    pending_.insert(socket->peerPort(), WsConnection{0, *user, token});
    upgrading_.insert(socket->peerPort(), socket);
    ws_->handleConnection(socket);
}

void FakeWsServer::onWebSocketConnection()
{
    while (QWebSocket *socket = ws_->nextPendingConnection()) {
        ++accepted_;
        sockets_ << socket;
        // Connection ids start at 1 and are never reused within this server's lifetime.
        WsConnection tag = pending_.take(socket->peerPort());
        tag.id = ++nextConnectionId_;
        // Every read may queue answers (ours, and the protocol's own pongs): once the socket has handled it,
        // the queue is measured. Queued, so it runs after the WebSocket's own handler of the same data.
        if (const QPointer<QTcpSocket> tcp = upgrading_.take(socket->peerPort())) {
            connect(tcp, &QTcpSocket::readyRead, this, [this, guard = QPointer<QWebSocket>(socket)]() {
                if (guard)
                    dropIfFlooded(guard);
            }, Qt::QueuedConnection);
        }
        // One limit covers both single frames and whole reassembled messages.
        socket->setMaxAllowedIncomingFrameSize(maxIncomingMessage);
        socket->setMaxAllowedIncomingMessageSize(maxIncomingMessage);
        tags_.insert(socket, tag);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { onFrame(socket, text); });
        // The socket is deleted later because this runs inside its own signal; the tag is taken
        // before it goes so connectionClosed still reports it.
        connect(socket, &QWebSocket::disconnected, this, [this, socket]() {
            sockets_.removeAll(socket);
            flooding_.remove(socket);
            const WsConnection closed = tags_.take(socket);
            socket->deleteLater();
            emit clientDisconnected();
            emit connectionClosed(closed);
        });
        if (greetOnOpen_)
            sendOn(socket, QStringLiteral("{\"event\":\"connected\",\"data\":{}}"));
        emit clientConnected();
        emit connectionOpened(tag);
    }
}

void FakeWsServer::onFrame(QWebSocket *socket, const QString &text)
{
    // A sender being dropped for flooding is heard no more: the rest of what it sent in the same read goes too.
    if (flooding_.contains(socket))
        return;
    // `handling_` names the socket whose frame is being processed and is restored afterwards, even
    // when handling is nested. Replies to that socket are not charged, while anything sent to
    // other sockets meanwhile is charged to it.
    QWebSocket *const outer = std::exchange(handling_, socket);
    const auto restore = qScopeGuard([this, outer]() { handling_ = outer; });
    if (recording_)
        frames_ << text;
    const QJsonObject object = parseObject(text);
    // The pong echoes the ping's timestamp and goes back to the same socket, so it is never
    // charged.
    if (answerPings_ && object.value(QStringLiteral("type")).toString() == QLatin1String("ping")) {
        QJsonObject pong{{QStringLiteral("type"), QStringLiteral("pong")},
                         {QStringLiteral("timestamp"), object.value(QStringLiteral("timestamp"))}};
        sendOn(socket, compact(pong));
    }
    emit frameReceived(text);
    if (onEnvelope_ && object.contains(QStringLiteral("event")))
        onEnvelope_(object);
    if (onConnectionEnvelope_ && object.contains(QStringLiteral("event")) && tags_.contains(socket))
        onConnectionEnvelope_(tags_.value(socket), object);
}

// Only live, tagged, connected sockets are listed; a QPointer entry becomes null once its socket
// has been deleted.
QList<WsConnection> FakeWsServer::connections() const
{
    QList<WsConnection> out;
    for (const auto &socket : sockets_)
        if (socket && tags_.contains(socket.data()) && socket->state() == QAbstractSocket::ConnectedState)
            out << tags_.value(socket.data());
    return out;
}

QWebSocket *FakeWsServer::socketOf(quint64 connectionId) const
{
    for (auto it = tags_.cbegin(); it != tags_.cend(); ++it)
        if (it.value().id == connectionId && it.key()->state() == QAbstractSocket::ConnectedState)
            return it.key();
    return nullptr;
}

// True whenever the connection exists, even when the relay charge then stops the text from being
// sent.
bool FakeWsServer::sendTextTo(quint64 connectionId, const QString &text)
{
    QWebSocket *socket = socketOf(connectionId);
    if (!socket)
        return false;
    sendOn(socket, text);
    return true;
}

void FakeWsServer::sendOn(QWebSocket *socket, const QString &text)
{
    // Work of the server's own making, and replies to the sender being handled, pass straight
    // through; after writing, the size of the output queue is checked.
    if (socket != handling_ && !chargeRelay(text.size()))
        return;
    socket->sendTextMessage(text);
    dropIfFlooded(socket);
}

// Example: with a budget of 1000, a frame from alice that makes the server send 600 characters to
// each of two other sockets raises her spend to 600 and then 1200. The second send is refused and
// alice is dropped. The charge counts QString characters, not encoded bytes.
bool FakeWsServer::chargeRelay(qint64 bytes)
{
    // Sent on the server's own account (a timer, a REST call): nobody to charge.
    if (!handling_)
        return true;
    if (flooding_.contains(handling_))
        return false;
    if (!relayWindowScope_) {
        // One window for all senders, started by the first relay: at rest no timer runs.
        auto *scope = new QObject(this);
        relayWindowScope_ = scope;
        // The timer belongs to its scope, and runs here: the scope goes after it.
        timers_->singleShot(relayWindow, scope, [this, scope]() {
            // When the window ends, every sender's spend goes back to zero at once.
            relayed_.clear();
            relayWindowScope_.clear();
            scope->deleteLater();
        });
    }
    // A learner's connections share one budget: more of them never relay more.
    qint64 &spent = relayed_[senderKey(handling_)];
    spent += bytes;
    if (spent <= relayBudget)
        return true;
    dropFloodingSender(handling_);
    return false;
}

QString FakeWsServer::senderKey(QWebSocket *sender) const
{
    const WsConnection tag = tags_.value(sender);
    // A connection with no learner is charged on its own.
    return tag.user.isEmpty() ? QStringLiteral("#%1").arg(tag.id) : tag.user;
}

void FakeWsServer::dropFloodingSender(QWebSocket *sender)
{
    // Once marked, the sender's later frames are ignored and any further relay it causes is
    // refused.
    flooding_.insert(sender);
    // Told why, as far as it reads, then dropped; not from inside the socket's own handlers: after them.
    QPointer<QWebSocket> guard(sender);
    QMetaObject::invokeMethod(this, [guard]() {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        // The close frame is flushed before the abort, so the peer may still read the
        // policy-violation reason.
        guard->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many events"));
        guard->flush();
        guard->abort();
    }, Qt::QueuedConnection);
}

void FakeWsServer::dropIfFlooded(QWebSocket *socket)
{
    // Nothing happens to a socket that is no longer connected or whose unsent output is within
    // `maxQueuedOutput`.
    if (socket->bytesToWrite() <= maxQueuedOutput || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A close handshake would queue behind what the peer never reads: the connection is dropped. Not from
    // inside the socket's own handlers: after them.
    QMetaObject::invokeMethod(socket, &QWebSocket::abort, Qt::QueuedConnection);
}

bool FakeWsServer::sendEventTo(quint64 connectionId, const QString &event, const QJsonValue &data)
{
    return sendTextTo(connectionId, compact(QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}}));
}

// Each of the user's open connections is sent the event; `|| sent` comes last so that the
// short-circuit never skips a send. The result is true if at least one send went through.
bool FakeWsServer::sendEventToUser(const QString &user, const QString &event, const QJsonValue &data)
{
    bool sent = false;
    for (const WsConnection &connection : connections())
        if (connection.user == user)
            sent = sendEventTo(connection.id, event, data) || sent;
    return sent;
}

bool FakeWsServer::sendEventToAll(const QString &event, const QJsonValue &data)
{
    bool sent = false;
    for (const WsConnection &connection : connections())
        sent = sendEventTo(connection.id, event, data) || sent;
    return sent;
}

// An unknown or closed id is ignored; otherwise a normal close handshake starts.
void FakeWsServer::closeConnection(quint64 connectionId, const QString &reason)
{
    if (QWebSocket *socket = socketOf(connectionId))
        socket->close(QWebSocketProtocol::CloseCodeNormal, reason);
}

// The most recently accepted socket that is still connected, found by scanning backwards.
QWebSocket *FakeWsServer::current() const
{
    for (auto it = sockets_.crbegin(); it != sockets_.crend(); ++it) {
        if (*it && (*it)->state() == QAbstractSocket::ConnectedState)
            return it->data();
    }
    return nullptr;
}

bool FakeWsServer::hasOpenConnection() const { return current() != nullptr; }

void FakeWsServer::sendText(const QString &text)
{
    if (QWebSocket *socket = current())
        sendOn(socket, text);
}

void FakeWsServer::sendBinary(const QByteArray &bytes)
{
    if (QWebSocket *socket = current()) {
        // Binary data is charged by its byte count on the same path that sendOn uses for text.
        if (socket != handling_ && !chargeRelay(bytes.size()))
            return;
        socket->sendBinaryMessage(bytes);
        dropIfFlooded(socket);
    }
}

void FakeWsServer::sendEvent(const QString &event, const QJsonValue &data)
{
    sendText(compact(QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}}));
}

void FakeWsServer::sendConnected() { sendEvent(QStringLiteral("connected"), QJsonObject()); }

void FakeWsServer::sendPing(qint64 timestamp)
{
    sendText(compact(QJsonObject{{QStringLiteral("type"), QStringLiteral("ping")}, {QStringLiteral("timestamp"), timestamp}}));
}

void FakeWsServer::closeConnection()
{
    if (QWebSocket *socket = current())
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("bye"));
}

// Drops the connection without a close frame, as a network failure would.
void FakeWsServer::resetConnection()
{
    if (QWebSocket *socket = current())
        socket->abort();
}

// Only frames recorded while `recording_` was on are searched, and each is parsed again; an empty
// `event` matches every envelope.
QList<QJsonObject> FakeWsServer::receivedEnvelopes(const QString &event) const
{
    QList<QJsonObject> out;
    for (const QString &text : frames_) {
        const QJsonObject object = parseObject(text);
        if (!object.contains(QStringLiteral("event")))
            continue;
        if (event.isEmpty() || object.value(QStringLiteral("event")).toString() == event)
            out << object;
    }
    return out;
}

QList<QJsonObject> FakeWsServer::receivedOfType(const QString &type) const
{
    QList<QJsonObject> out;
    for (const QString &text : frames_) {
        const QJsonObject object = parseObject(text);
        // A frame that is not JSON, or has no "type", reads as an empty type, so receivedOfType
        // with an empty string matches all such frames.
        if (object.value(QStringLiteral("type")).toString() == type)
            out << object;
    }
    return out;
}
