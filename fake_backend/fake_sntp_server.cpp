/*
 * Answers SNTP requests on a localhost UDP socket, one reply per datagram, shaped by the public
 * `mode`, `offsetMs` and `requests` fields that a test sets and reads. Each reply is built from
 * the request's own transmit timestamp, so the apparent clock offset is exactly `offsetMs`
 * whatever the real time.
 */
#include "fake_backend/fake_sntp_server.h"

#include "app/core/network/sntp_client.h"

#include <QNetworkDatagram>

FakeSntpServer::FakeSntpServer(QObject *parent) : FakeSntpServer(0, parent) {}

FakeSntpServer::FakeSntpServer(quint16 port, QObject *parent) : QObject(parent)
{
    socket_.bind(QHostAddress::LocalHost, port);
    connect(&socket_, &QUdpSocket::readyRead, this, &FakeSntpServer::readPending);
}

void FakeSntpServer::readPending()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        // Every datagram is counted, including ones that get no answer because the server is
        // silent or the datagram is short.
        ++requests;
        const QByteArray request = datagram.data();
        // A request shorter than the 48-byte packet has no transmit timestamp at offset 40 to
        // read, so it is dropped unanswered.
        if (mode == Mode::silent || request.size() < 48)
            continue;
        QByteArray reply(48, '\0');
        if (mode == Mode::garbage) {
            reply = QByteArray("not a time packet");
        } else {
            reply[0] = 0x24; // version 4, server mode
            reply[1] = 2;    // stratum
            // Example: with a client transmit time of 1000 ms and `offsetMs` 500, the receive and
            // transmit fields both carry 1500 ms.
            const qint64 clientTransmit = SntpClient::decodeTimestamp(request, 40);
            const QByteArray serverTime = SntpClient::encodeTimestamp(clientTransmit + offsetMs);
            // The originate field normally echoes the request's transmit bytes unchanged;
            // wrongOrigin puts in one millisecond later, which no longer matches the request.
            reply.replace(24, 8, mode == Mode::wrongOrigin ? SntpClient::encodeTimestamp(clientTransmit + 1) : request.mid(40, 8));
            reply.replace(32, 8, serverTime);
            reply.replace(40, 8, serverTime);
        }
        socket_.writeDatagram(reply, datagram.senderAddress(), datagram.senderPort());
    }
}
