/*
 * Tracks who can be reached. Open WebSocket connections are counted per learner from the server's
 * open and close signals, and residents are kept as callbacks that stand in for connections.
 * Presence checks, pool lookups and sends consult both, and a resident's callback takes precedence
 * when sending. Pools are read from the users table each time they are asked for. The first open
 * connection and the last close broadcast the change to the pool's connected learners, and the
 * last close then runs the offline listeners.
 */
#include "dev_backend/modules/online/online_presence.h"

#include "app/core/db/sqlite_connection.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_rows.h"
#include "fake_backend/fake_ws_server.h"

OnlinePresence::OnlinePresence(BackendContext &context) : context_(context)
{
    connect(&context.ws, &FakeWsServer::connectionOpened, this, &OnlinePresence::opened);
    connect(&context.ws, &FakeWsServer::connectionClosed, this, &OnlinePresence::closed);
}

// A second call for the same id replaces the earlier receiver.
void OnlinePresence::addResident(const QString &userId, Receiver receive) { residents_.insert(userId, std::move(receive)); }

bool OnlinePresence::isOnline(const QString &userId) const
{
    return residents_.contains(userId) || openConnections_.value(userId) > 0;
}

std::optional<QString> OnlinePresence::poolOf(const QString &userId) const
{
    const auto rows = context_.db.query(QStringLiteral("SELECT institution_id FROM users WHERE id = ?"), {userId});
    if (rows.empty())
        return std::nullopt;
    return rowText(rows.front(), QStringLiteral("institution_id"));
}

bool OnlinePresence::samePool(const QString &a, const QString &b) const
{
    const auto poolA = poolOf(a);
    const auto poolB = poolOf(b);
    // An id missing from the users table matches nobody, not even a resident.
    if (!poolA || !poolB)
        return false;
    return residents_.contains(a) || residents_.contains(b) || *poolA == *poolB;
}

QStringList OnlinePresence::onlineInPoolOf(const QString &userId) const
{
    QStringList online;
    // The caller's pool is read once, not again for each connection; a resident shares every pool.
    if (const std::optional<QString> ownPool = poolOf(userId)) {
        const bool callerIsResident = residents_.contains(userId);
        for (auto it = openConnections_.cbegin(); it != openConnections_.cend(); ++it) {
            if (it.value() <= 0 || it.key() == userId)
                continue;
            const std::optional<QString> pool = poolOf(it.key());
            if (pool && (callerIsResident || residents_.contains(it.key()) || *pool == *ownPool))
                online << it.key();
        }
    }
    // Residents are added after the connected learners. One who also has a connection is not
    // listed twice, and one without a users row is left out. Residents are added even when the
    // caller's own pool is unknown.
    for (auto it = residents_.cbegin(); it != residents_.cend(); ++it) {
        if (it.key() != userId && !online.contains(it.key()) && poolOf(it.key()))
            online << it.key();
    }
    return online;
}

void OnlinePresence::send(const QString &userId, const QString &event, const QJsonObject &data)
{
    // An unset QHash entry yields an empty std::function, which tests false, so a non-resident
    // falls through to the WebSocket server.
    if (const Receiver receive = residents_.value(userId)) {
        receive(event, data);
        return;
    }
    context_.ws.sendEventToUser(userId, event, data);
}

void OnlinePresence::receiveFromResident(const QString &userId, const QString &event, const QJsonValue &data)
{
    const WsEventHandler handler = context_.wsHandlers.value(event);
    // An event with no registered handler is dropped without a log.
    if (!handler)
        return;
    // The connection carries only the user, and the envelope has the same {event, data} shape as a
    // socket frame, so handlers read it the way they read a socket frame.
    WsConnection resident;
    resident.user = userId;
    handler(resident, QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}});
}

void OnlinePresence::opened(const WsConnection &connection)
{
    if (connection.user.isEmpty())
        return;
    // Only the step from 0 to 1 is announced, so a second connection changes nothing that others
    // see.
    if (++openConnections_[connection.user] == 1)
        tellPool(connection.user, QStringLiteral("online"));
}

void OnlinePresence::closed(const WsConnection &connection)
{
    if (connection.user.isEmpty() || !openConnections_.contains(connection.user))
        return;
    if (--openConnections_[connection.user] > 0)
        return;
    // The entry is removed at zero, so isOnline and onlineInPoolOf stop counting the learner
    // before the pool is told.
    openConnections_.remove(connection.user);
    tellPool(connection.user, QStringLiteral("offline"));
    for (const auto &listener : offlineListeners_)
        listener(connection.user);
}

void OnlinePresence::tellPool(const QString &userId, const QString &status)
{
    const QJsonObject data{{QStringLiteral("userId"), userId}, {QStringLiteral("status"), status}};
    for (const QString &other : onlineInPoolOf(userId)) {
        // Residents get no presence updates; only connected learners do.
        if (!residents_.contains(other))
            context_.ws.sendEventToUser(other, QStringLiteral("player_presence_update"), data);
    }
}
