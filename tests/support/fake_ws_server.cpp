/*
 * Runs a local WebSocket endpoint for tests in two stages. A plain TCP server takes each
 * connection, reads the HTTP upgrade request without consuming it and records its Authorization
 * header. It then either answers 401 or hands the socket to a QWebSocketServer, which completes
 * the handshake from the same bytes. Accepted sockets are kept as guarded pointers in sockets_,
 * and every text frame from any of them is appended to frames_, which the query methods parse
 * again on demand. Outgoing calls use the newest socket still connected.
 */
#include "tests/support/fake_ws_server.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {
// Anything that is not a JSON object, including invalid text, becomes an empty object, so later
// lookups find no keys.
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

FakeWsServer::FakeWsServer(QObject *parent)
    : QObject(parent), ws_(new QWebSocketServer(QStringLiteral("fake-backend"), QWebSocketServer::NonSecureMode, this))
{
    connect(&tcp_, &QTcpServer::newConnection, this, &FakeWsServer::onTcpConnection);
    connect(ws_, &QWebSocketServer::newConnection, this, &FakeWsServer::onWebSocketConnection);
    // Port 0 lets the system choose a free port, which url() and port() read back.
    tcp_.listen(QHostAddress::LocalHost, 0);
}

// Disconnecting first keeps the disconnected handlers, which edit sockets_ and emit signals, from
// running while the server is torn down.
FakeWsServer::~FakeWsServer()
{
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
    // The immediate call covers bytes that have already arrived, and readyRead covers the rest of
    // a request split over several reads.
    while (QTcpSocket *socket = tcp_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { inspectUpgrade(socket); });
        inspectUpgrade(socket);
    }
}

// Peeks (does not consume) the upgrade request so the WebSocket server can still read it.
void FakeWsServer::inspectUpgrade(QTcpSocket *socket)
{
    const QByteArray head = socket->peek(socket->bytesAvailable());
    const qsizetype end = head.indexOf("\r\n\r\n");
    // Without the blank line that ends the headers, the request is incomplete, and the next
    // readyRead tries again.
    if (end < 0)
        return;
    // A complete request is inspected only once, because any later bytes belong to the WebSocket
    // server.
    socket->disconnect(this);

    QString authorization;
    // Header names compare case-insensitively. The value is kept as sent after trimming, which
    // also strips the carriage return. A missing header records an empty string, and if the header
    // appears several times the last one wins.
    for (const QByteArray &line : head.left(end).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "authorization")
            authorization = QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    authorizations_ << authorization;

    // The value comparison is exact: with token "abc", only "Bearer abc" passes.
    if (acceptedToken_ && authorization != QStringLiteral("Bearer ") + *acceptedToken_) {
        ++rejected_;
        socket->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        // The rejected socket deletes itself once the peer has closed.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    ws_->handleConnection(socket);
}

void FakeWsServer::onWebSocketConnection()
{
    while (QWebSocket *socket = ws_->nextPendingConnection()) {
        ++accepted_;
        // Guarded pointers make a deleted socket read as null in current() and in the destructor.
        sockets_ << socket;
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { onFrame(socket, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket]() {
            sockets_.removeAll(socket);
            socket->deleteLater();
            emit clientDisconnected();
        });
        // The greeting is queued before clientConnected is emitted.
        if (greetOnOpen_)
            socket->sendTextMessage(QStringLiteral("{\"event\":\"connected\",\"data\":{}}"));
        emit clientConnected();
    }
}

void FakeWsServer::onFrame(QWebSocket *socket, const QString &text)
{
    // Every frame is recorded before any reply, including frames that are not JSON. A ping gets a
    // pong carrying the same timestamp before frameReceived is emitted, and the envelope handler
    // only sees objects that have an "event" key.
    frames_ << text;
    const QJsonObject object = parseObject(text);
    if (answerPings_ && object.value(QStringLiteral("type")).toString() == QLatin1String("ping")) {
        QJsonObject pong{{QStringLiteral("type"), QStringLiteral("pong")},
                         {QStringLiteral("timestamp"), object.value(QStringLiteral("timestamp"))}};
        socket->sendTextMessage(compact(pong));
    }
    emit frameReceived(text);
    if (onEnvelope_ && object.contains(QStringLiteral("event")))
        onEnvelope_(object);
}

QWebSocket *FakeWsServer::current() const
{
    // Scans from the newest socket backwards, skipping sockets that are deleted or no longer
    // connected. It returns nullptr when none is open, which turns the send methods into no-ops.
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
        socket->sendTextMessage(text);
}

void FakeWsServer::sendBinary(const QByteArray &bytes)
{
    if (QWebSocket *socket = current())
        socket->sendBinaryMessage(bytes);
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

void FakeWsServer::resetConnection()
{
    if (QWebSocket *socket = current())
        socket->abort();
}

// An empty event name returns every envelope. Frames are parsed again on each call, so
// clearReceived() empties the results as well.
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

// Frames without a "type" key, including those that are not JSON, read as an empty type, so an
// empty argument returns them.
QList<QJsonObject> FakeWsServer::receivedOfType(const QString &type) const
{
    QList<QJsonObject> out;
    for (const QString &text : frames_) {
        const QJsonObject object = parseObject(text);
        if (object.value(QStringLiteral("type")).toString() == type)
            out << object;
    }
    return out;
}
