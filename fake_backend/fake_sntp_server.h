#pragma once

#include <QObject>
#include <QUdpSocket>

// A network-time server on 127.0.0.1 (random UDP port). It answers each request as a server whose clock is
// `offsetMs` ahead of the client's transmit time, or sends garbage, or stays silent.
class FakeSntpServer : public QObject {
    Q_OBJECT
public:
    enum class Mode { answer, garbage, silent, wrongOrigin };
    explicit FakeSntpServer(QObject *parent = nullptr);
    // Binds `port` of 127.0.0.1; isListening() tells whether that worked.
    explicit FakeSntpServer(quint16 port, QObject *parent = nullptr);

    bool isListening() const { return socket_.state() == QAbstractSocket::BoundState; }

    quint16 port() const { return socket_.localPort(); }
    Mode mode = Mode::answer;
    qint64 offsetMs = 0;
    int requests = 0;

private:
    void readPending();
    QUdpSocket socket_;
};
