#include "fake_backend/held_heads.h"

#include "app/platform/timer_factory.h"

#include <QTcpSocket>

HeldHeads::HeldHeads(Refuse refuse, QObject *parent)
    : QObject(parent), refuse_(std::move(refuse)), ownTimers_(std::make_unique<QtTimerFactory>()), timers_(ownTimers_.get())
{
}

HeldHeads::~HeldHeads() = default;

void HeldHeads::setTimers(TimerFactory *timers) { timers_ = timers ? timers : ownTimers_.get(); }

bool HeldHeads::take(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        held_.removeAll(socket);
        socket->deleteLater();
    });
    if (held_.size() >= mostHeld) {
        // Refused before it is counted: one more head never holds a socket longer than its refusal takes.
        refuse_(socket, "503 Service Unavailable");
        return false;
    }
    held_ << socket;
    QPointer<HeldHeads> self(this);
    timers_->singleShot(headDeadline, socket, [self, socket]() {
        if (self)
            self->expire(socket);
    });
    return true;
}

void HeldHeads::release(QTcpSocket *socket)
{
    socket->disconnect(this);
    held_.removeAll(socket);
}

void HeldHeads::expire(QTcpSocket *socket)
{
    if (!held_.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
        return; // released, or refused already
    refuse_(socket, "408 Request Timeout");
}
