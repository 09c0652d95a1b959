#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

// The local HTTP listener a browser is redirected to after the consent page. It reads one request per
// connection, reports its query, and answers with the completion page when told to. It binds one address
// only (the loopback address), so nothing on the network can reach it.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    explicit LoopbackRedirectListener(QObject *parent = nullptr);
    ~LoopbackRedirectListener() override;

    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return server_.errorString(); }
    quint16 port() const { return server_.serverPort(); }
    void close();

    // Sends the completion page and closes the connection.
    static void respond(QTcpSocket *socket);

signals:
    // A complete request arrived; `query` is the query of its target.
    void requestReceived(const QUrlQuery &query, QPointer<QTcpSocket> socket);

private:
    void accept();
    void read(QTcpSocket *socket);

    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> buffers_;
};
