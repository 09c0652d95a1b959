#include "fake_backend/held_heads.h"

#include "app/platform/timer_factory.h"

#include <QTcpSocket>

namespace {
// The holder of a socket's deadline timer: deleting it ends the deadline.
QObject *heldHeadsDeadlineOf(QTcpSocket *socket)
{
    return socket->findChild<QObject *>(QStringLiteral("heldHeadsDeadline"), Qt::FindDirectChildrenOnly);
}
} // namespace

HeldHeads::HeldHeads(Refuse refuse, QObject *parent)
    : QObject(parent), refuse_(std::move(refuse)), ownTimers_(std::make_unique<QtTimerFactory>()), timers_(ownTimers_.get())
{
}

HeldHeads::~HeldHeads() = default;

void HeldHeads::setTimers(TimerFactory *timers) { timers_ = timers ? timers : ownTimers_.get(); }

void HeldHeads::take(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        held_.removeAll(socket);
        socket->deleteLater();
    });
    while (held_.size() >= mostHeld) {
        // The oldest has had the longest to finish: it makes room, and counts no more from here (it goes once
        // its refusal is written).
        const QPointer<QTcpSocket> oldest = held_.takeFirst();
        if (oldest && oldest->state() == QAbstractSocket::ConnectedState) {
            delete heldHeadsDeadlineOf(oldest);
            refuse_(oldest, "503 Service Unavailable");
        }
    }
    held_ << socket;
    arm(socket);
}

void HeldHeads::awaitBody(QTcpSocket *socket)
{
    if (held_.contains(socket))
        arm(socket);
}

void HeldHeads::arm(QTcpSocket *socket)
{
    // The deadline's timer lives in a holder of its own, so a new deadline ends the last one.
    delete heldHeadsDeadlineOf(socket);
    auto *holder = new QObject(socket);
    holder->setObjectName(QStringLiteral("heldHeadsDeadline"));
    QPointer<HeldHeads> self(this);
    timers_->singleShot(headDeadline, holder, [self, socket]() {
        if (self)
            self->expire(socket);
    });
}

void HeldHeads::release(QTcpSocket *socket)
{
    socket->disconnect(this);
    delete heldHeadsDeadlineOf(socket);
    held_.removeAll(socket);
}

void HeldHeads::expire(QTcpSocket *socket)
{
    if (!held_.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
        return; // released, or refused already
    refuse_(socket, "408 Request Timeout");
}
