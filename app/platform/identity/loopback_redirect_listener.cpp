/*
 * Serves one request per connection for a browser redirect. Each accepted socket gets a byte
 * buffer in buffers_ until the blank line that ends the headers arrives. Then the target's query
 * is emitted with a guarded socket pointer, so the receiver can answer later through respond.
 * close stops listening and aborts every connection still being read.
 */
#include "app/platform/identity/loopback_redirect_listener.h"

#include <QUrl>

namespace {
// A redirect request is a short GET; anything longer is not one.
constexpr qsizetype kMaxRequestBytes = 16 * 1024;

const QByteArray kCompletionPage = QByteArrayLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vantrel Zuzu</title></head>"
    "<body style=\"font-family:sans-serif;text-align:center;margin-top:15%\">"
    "<h1>You can close this window</h1><p>Go back to Vantrel Zuzu to continue.</p></body></html>");
} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(QObject *parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackRedirectListener::accept);
}

LoopbackRedirectListener::~LoopbackRedirectListener()
{
    close();
}

bool LoopbackRedirectListener::listen(const QHostAddress &address, quint16 port)
{
    return server_.listen(address, port);
}

void LoopbackRedirectListener::close()
{
    server_.close();
    // The keys are copied before the map is emptied. disconnect(this) then stops each socket's
    // disconnected handler from touching buffers_ or scheduling a second delete.
    const auto sockets = buffers_.keys();
    buffers_.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackRedirectListener::accept()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackRedirectListener::read(QTcpSocket *socket)
{
    // A socket whose request was already emitted, or which was dropped, is no longer a key, so
    // later data on it is ignored.
    if (!buffers_.contains(socket))
        return;
    QByteArray &buffer = buffers_[socket];
    buffer += socket->readAll();
    // More than 16 KiB without a blank line ends the connection without emitting anything.
    if (buffer.size() > kMaxRequestBytes) {
        buffers_.remove(socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    // Removed before emitting, so each connection reports at most one request.
    buffers_.remove(socket);
    const QList<QByteArray> parts = requestLine.split(' ');
    QUrlQuery query;
    // For "GET /?code=abc&state=x HTTP/1.1" the query holds code=abc and state=x. Any other
    // request line still emits, with an empty query, so the receiver can answer it.
    if (parts.size() == 3 && parts[0] == "GET")
        query = QUrlQuery(QUrl::fromEncoded(parts[1]).query(QUrl::FullyEncoded));
    emit requestReceived(query, QPointer<QTcpSocket>(socket));
}

void LoopbackRedirectListener::respond(QTcpSocket *socket)
{
    // A cleared pointer or a socket the browser already closed gets nothing.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray reply = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                                         "Connection: close\r\nContent-Length: ");
    reply += QByteArray::number(kCompletionPage.size()) + "\r\n\r\n" + kCompletionPage;
    socket->write(reply);
    // Closes only after the written page has been sent.
    socket->disconnectFromHost();
}
