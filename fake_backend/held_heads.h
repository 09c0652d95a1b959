#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;
class TimerFactory;

// The connections of a listener whose request is still coming: its head, then (when its owner says so) its
// body. A head not complete within `headDeadline`, or a body not complete within as long again from its head,
// is answered with "408" and its connection closed; a connection that would make more than `mostHeld` of them
// makes room by answering the oldest with "503" and closing it. So clients that never finish their requests
// hold a bounded number of sockets, each for a bounded time, and cannot keep a request that completes at once
// from being served: the newest connection is always taken, and a flood of unfinished heads only pushes out
// its own oldest. Every socket taken goes (deleted later) when its peer does, until it is released.
class HeldHeads : public QObject {
public:
    static constexpr std::chrono::seconds headDeadline{10};
    static constexpr int mostHeld = 256;
    // Writes a refusal with `statusLine` ("408 Request Timeout") and closes the socket.
    using Refuse = std::function<void(QTcpSocket *socket, const QByteArray &statusLine)>;

    HeldHeads(Refuse refuse, QObject *parent = nullptr);
    ~HeldHeads() override;

    // Deadlines run on `timers` (not owned; it must outlive this) instead of real time.
    void setTimers(TimerFactory *timers);

    // Takes a fresh connection, refusing the oldest held one when there is no room for it.
    void take(QTcpSocket *socket);
    // Its head is complete and its body still coming: the deadline starts again, for the body.
    void awaitBody(QTcpSocket *socket);
    // Its request is complete: the socket is no longer watched, and its owner decides what becomes of it.
    void release(QTcpSocket *socket);
    // Connections taken and not released (one refused at its deadline until its peer is gone).
    int count() const { return static_cast<int>(held_.size()); }

private:
    // Starts `socket`'s deadline, ending the one it had.
    void arm(QTcpSocket *socket);
    void expire(QTcpSocket *socket);

    Refuse refuse_;
    std::unique_ptr<TimerFactory> ownTimers_;
    TimerFactory *timers_;
    QList<QPointer<QTcpSocket>> held_;
};
