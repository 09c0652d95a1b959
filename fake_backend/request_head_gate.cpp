#include "fake_backend/request_head_gate.h"

#include <QTcpSocket>

#include <optional>

namespace {
// The value of a header of `head` (name matched without regard to case); none when absent.
std::optional<QByteArray> requestHeadGateHeader(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}
} // namespace

RequestHeadGate::RequestHeadGate(qsizetype maxHead, qint64 maxBody, qint64 maxHeldBodies, QObject *parent)
    : QTcpServer(parent), maxHead_(maxHead), maxBody_(maxBody), maxHeldBodies_(maxHeldBodies),
      heads_([this](QTcpSocket *socket, const QByteArray &statusLine) {
          const qsizetype space = statusLine.indexOf(' ');
          refuse(socket, statusLine.left(space).toInt(), statusLine.mid(space + 1),
                 statusLine.startsWith("408") ? "REQUEST_TIMEOUT" : "SERVICE_UNAVAILABLE");
      })
{
}

void RequestHeadGate::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    heads_.take(socket);
    // It holds no more than one head while it waits for the end of it.
    socket->setReadBufferSize(maxHead_ + 1);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { inspect(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { releaseBody(socket); });
    inspect(socket);
}

void RequestHeadGate::inspect(QTcpSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return; // refused already
    const QByteArray peeked = socket->peek(maxHead_ + 1);
    const qsizetype end = peeked.indexOf("\r\n\r\n");
    if (end < 0 || end + 4 > maxHead_) {
        if (peeked.size() > maxHead_)
            refuse(socket, 431, "Request Header Fields Too Large", "HEADERS_TOO_LARGE");
        return;
    }
    const QByteArray head = peeked.left(end);
    if (const auto encoding = requestHeadGateHeader(head, "transfer-encoding");
        encoding && encoding->compare("identity", Qt::CaseInsensitive) != 0) {
        refuse(socket, 411, "Length Required", "LENGTH_REQUIRED");
        return;
    }
    qint64 declared = 0;
    if (const auto length = requestHeadGateHeader(head, "content-length")) {
        bool ok = false;
        declared = length->toLongLong(&ok);
        if (!ok || declared < 0) {
            refuse(socket, 400, "Bad Request", "BAD_REQUEST");
            return;
        }
        if (declared > maxBody_) {
            refuse(socket, 413, "Content Too Large", "PAYLOAD_TOO_LARGE");
            return;
        }
    }
    // The body is held here too, under the same deadline and count, so a body that never ends holds no more
    // than a head that never ends. The read buffer only caps what is read: it grows with what arrives.
    const qint64 whole = end + 4 + declared;
    if (socket->bytesAvailable() < whole) {
        if (!bodies_.contains(socket)) {
            if (!holdBody(socket, declared)) {
                refuse(socket, 503, "Service Unavailable", "SERVICE_UNAVAILABLE");
                return;
            }
            socket->setReadBufferSize(whole);
            heads_.awaitBody(socket);
        }
        return;
    }
    handOn(socket);
}

bool RequestHeadGate::holdBody(QTcpSocket *socket, qint64 declared)
{
    if (declared > maxHeldBodies_)
        return false;
    // The oldest bodies still coming have had the longest to come: they make room, as held heads do.
    while (declared > maxHeldBodies_ - heldBodyBytes_ && !bodyOrder_.isEmpty())
        refuse(bodyOrder_.first(), 503, "Service Unavailable", "SERVICE_UNAVAILABLE");
    bodies_.insert(socket, declared);
    bodyOrder_.append(socket);
    heldBodyBytes_ += declared;
    return true;
}

void RequestHeadGate::releaseBody(QTcpSocket *socket)
{
    heldBodyBytes_ -= bodies_.take(socket);
    bodyOrder_.removeOne(socket);
}

void RequestHeadGate::refuse(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &code)
{
    releaseBody(socket);
    const QByteArray body = "{\"error\":{\"code\":\"" + code + "\",\"message\":\"" + reason + "\"}}";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                  + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void RequestHeadGate::handOn(QTcpSocket *socket)
{
    socket->disconnect(this);
    releaseBody(socket);
    heads_.release(socket);
    socket->setReadBufferSize(0);
    addPendingConnection(socket);
    emit newConnection();
    // What arrived so far already raised its readyRead, before the HTTP server listened: raise it again.
    emit socket->readyRead();
}
