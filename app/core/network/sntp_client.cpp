/*
 * Runs one SNTP request over a connected UDP socket and turns its four timestamps into a clock
 * offset. The exchange has two waits, for the connection and then for the reply. Each wait uses
 * its own SocketWait, fed by socket signals and by a single shared timer, so `timeout_` bounds
 * both waits together. After each wait the liveness token is checked, because the client may be
 * destroyed while the coroutine is suspended. The static timestamp helpers convert between NTP's
 * 1900-based 32.32 fixed point and Unix milliseconds.
 */
#include "app/core/network/sntp_client.h"

#include <QPointer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

namespace {
// Seconds between the NTP epoch (1900) and the Unix epoch (1970).
constexpr qint64 kNtpToUnixSeconds = 2208988800LL;
// Size of an SNTP packet without extensions; the request is exactly this long, and a reply must be
// at least this long.
constexpr int kPacketSize = 48;

// Waits for the socket to reach `done`, to fail, or for the time-out; returns whether `done` held.
class SocketWait : public QObject {
    Q_OBJECT
public:
    // Set by the first outcome; any later timeout, error or success signal is ignored, so `ok`
    // keeps the first result.
    bool finished = false;
    bool ok = false;
    void finish(bool success)
    {
        if (finished)
            return;
        finished = true;
        ok = success;
        emit over();
    }
signals:
    void over();
};
} // namespace

// A null timer factory falls back to Qt timers.
SntpClient::SntpClient(QString host, quint16 port, std::shared_ptr<TimerFactory> timers, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), timers_(std::move(timers)), timeout_(timeout)
{
    if (!timers_)
        timers_ = std::make_shared<QtTimerFactory>();
}

// Example: 1500 ms gives seconds 1 + 2208988800 and fraction (500 << 32) / 1000 = 0x80000000, i.e.
// half a second.
QByteArray SntpClient::encodeTimestamp(qint64 unixMs)
{
    const quint64 seconds = static_cast<quint64>(unixMs / 1000 + kNtpToUnixSeconds);
    const quint64 fraction = (static_cast<quint64>(unixMs % 1000) << 32) / 1000;
    QByteArray bytes(8, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(seconds), bytes.data());
    qToBigEndian<quint32>(static_cast<quint32>(fraction), bytes.data() + 4);
    return bytes;
}

// Inverse of encodeTimestamp: 0x80000000 as fraction gives (0x80000000 * 1000) >> 32 = 500 ms. The
// caller must ensure 8 bytes exist at `offset`.
qint64 SntpClient::decodeTimestamp(const QByteArray &packet, int offset)
{
    const quint64 seconds = qFromBigEndian<quint32>(packet.constData() + offset);
    const quint64 fraction = qFromBigEndian<quint32>(packet.constData() + offset + 4);
    return (static_cast<qint64>(seconds) - kNtpToUnixSeconds) * 1000 + static_cast<qint64>((fraction * 1000) >> 32);
}

QCoro::Task<qint64> SntpClient::queryOffsetMs(std::shared_ptr<const WallClock> clock)
{
    // Taken before any suspension, so checkAlive can tell whether the client was destroyed while
    // this frame waited.
    const LivenessToken alive = liveness_.token();
    const auto checkAlive = [&alive] {
        if (!alive)
            throw std::runtime_error("SntpClient: the client went away during the exchange");
    };
    auto socket = std::make_unique<QUdpSocket>();
    auto wait = std::make_unique<SocketWait>();
    // A single timer is started once for both waits, so the reply wait only gets whatever time the
    // connection left.
    std::unique_ptr<AppTimer> timer = timers_->createTimer();
    timer->setSingleShot(true);
    // `wait` is the context object, so these connections end when that SocketWait is destroyed.
    QObject::connect(timer.get(), &AppTimer::timeout, wait.get(), [w = wait.get()]() { w->finish(false); });
    QObject::connect(socket.get(), &QUdpSocket::errorOccurred, wait.get(), [w = wait.get()]() { w->finish(false); });
    QObject::connect(socket.get(), &QUdpSocket::connected, wait.get(), [w = wait.get()]() { w->finish(true); });
    timer->start(timeout_);

    socket->connectToHost(host_, port_);
    // A UDP connect may complete inside connectToHost; the state and `finished` checks avoid
    // waiting for a signal that already fired.
    if (socket->state() != QAbstractSocket::ConnectedState && !wait->finished)
        co_await qCoro(wait.get(), &SocketWait::over);
    checkAlive();
    // Reached after a timeout or a socket error, as well as after success.
    if (socket->state() != QAbstractSocket::ConnectedState)
        throw std::runtime_error("SntpClient: could not reach the time server");

    QByteArray request(kPacketSize, '\0');
    request[0] = 0x23; // version 4, client mode
    // Read just before encoding, so the value sent and the t1 used below are the same.
    const qint64 t1 = clock->now().toMSecsSinceEpoch();
    const QByteArray transmit = encodeTimestamp(t1);
    request.replace(40, 8, transmit);

    // Wait for a datagram (or error / time-out) from here on.
    wait = std::make_unique<SocketWait>();
    // The first SocketWait is gone, taking its connections with it; the timer is not restarted.
    QObject::connect(timer.get(), &AppTimer::timeout, wait.get(), [w = wait.get()]() { w->finish(false); });
    QObject::connect(socket.get(), &QUdpSocket::errorOccurred, wait.get(), [w = wait.get()]() { w->finish(false); });
    QObject::connect(socket.get(), &QUdpSocket::readyRead, wait.get(), [w = wait.get()]() { w->finish(true); });
    if (socket->write(request) != kPacketSize)
        throw std::runtime_error("SntpClient: could not send the request");
    if (!wait->finished)
        co_await qCoro(wait.get(), &SocketWait::over);
    checkAlive();
    // A successful wait without a datagram also counts as no reply.
    if (!wait->ok || !socket->hasPendingDatagrams())
        throw std::runtime_error("SntpClient: no reply from the time server");

    const QByteArray reply = socket->receiveDatagram().data();
    // Read straight after receipt and before validation, so checking the reply does not inflate
    // the round trip.
    const qint64 t4 = clock->now().toMSecsSinceEpoch();
    if (reply.size() < kPacketSize)
        throw std::runtime_error("SntpClient: short reply");
    const int mode = reply[0] & 0x07;
    const int stratum = static_cast<unsigned char>(reply[1]);
    // Mode 4 is a server reply, stratum 0 is a kiss-of-death, and bytes 24–31 must echo our
    // transmit timestamp.
    if (mode != 4 || stratum == 0 || reply.mid(24, 8) != transmit)
        throw std::runtime_error("SntpClient: the reply does not answer this request");
    if (reply.mid(40, 8) == QByteArray(8, '\0'))
        throw std::runtime_error("SntpClient: the reply carries no time");
    const qint64 t2 = decodeTimestamp(reply, 32);
    const qint64 t3 = decodeTimestamp(reply, 40);
    // Example: t1 1000, t2 1600, t3 1610, t4 1020 give (600 + 590) / 2 = 595, a server clock 595
    // ms ahead; the division truncates toward zero.
    co_return ((t2 - t1) + (t3 - t4)) / 2;
}

#include "sntp_client.moc"
