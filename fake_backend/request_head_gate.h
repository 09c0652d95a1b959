#pragma once

#include "fake_backend/held_heads.h"

#include <QHash>
#include <QTcpServer>

class QTcpSocket;
class TimerFactory;

// The listening socket of the fake HTTP server: it reads each request's head before the HTTP server sees the
// connection, so a request that could exhaust the server is refused from its head, before any body is read.
// A head longer than `maxHead` gets 431, a declared body longer than `maxBody` 413, a body of no declared length
// 411; the others are handed on whole (nothing is consumed) once their body has come too. The bodies still
// coming may together declare no more than `maxHeldBodies`: a head whose body would pass that makes room by
// answering the oldest of them with 503 and closing it, so clients that declare large bodies and send them
// slowly hold a bounded total and never keep a body that comes at once from being read. Sockets it holds go
// when their peer does, and a head or body that never completes, or the oldest of one too many, is refused as
// HeldHeads says.
class RequestHeadGate : public QTcpServer {
public:
    RequestHeadGate(qsizetype maxHead, qint64 maxBody, qint64 maxHeldBodies, QObject *parent = nullptr);

    // Connections whose head or body is still coming or was refused.
    int heldSockets() const { return heads_.count(); }
    // Head and body deadlines run on `timers` (not owned; it must outlive the gate) instead of real time.
    void setTimers(TimerFactory *timers) { heads_.setTimers(timers); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void inspect(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &code);
    void handOn(QTcpSocket *socket);
    // Counts `socket`'s declared body among those still coming, refusing the oldest of them while it would pass
    // the bound: false when it alone passes it.
    bool holdBody(QTcpSocket *socket, qint64 declared);
    // Its body is no longer awaited (it came, or the socket was refused or went).
    void releaseBody(QTcpSocket *socket);

    qsizetype maxHead_;
    qint64 maxBody_;
    qint64 maxHeldBodies_;
    qint64 heldBodyBytes_ = 0;
    QHash<QTcpSocket *, qint64> bodies_;
    QList<QTcpSocket *> bodyOrder_; // the bodies still coming, oldest first
    HeldHeads heads_;
};
