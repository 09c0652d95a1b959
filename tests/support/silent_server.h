#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A server on 127.0.0.1 that takes every connection and its request and never answers, so a client's request
// stays in flight until the client gives it up.
class SilentServer {
public:
    SilentServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this]() {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                sockets_.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() { received_ += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this]() { ++closed_; });
            }
        });
    }

    // "http://127.0.0.1:<port>"
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    int connections() const { return int(sockets_.size()); }
    // Connections the client has closed.
    int closed() const { return closed_; }
    const QByteArray &received() const { return received_; }

private:
    QTcpServer server_;
    QList<QPointer<QTcpSocket>> sockets_;
    QByteArray received_;
    int closed_ = 0;
};
