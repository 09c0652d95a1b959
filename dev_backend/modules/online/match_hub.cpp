/*
 * Holds the matches made from accepted challenges until every player acknowledges "match_ready",
 * then hands each one to the server registered for its game type; a match not acknowledged within
 * ackTimeout is aborted. While a started match runs, the hub handles what every game shares: a
 * reconnection window when a player goes offline, which forfeits them on expiry, and resume,
 * forfeit and gesture requests routed by the server's event prefix. Ended matches are remembered
 * for endedKept, so a late resume can still be answered. Each timer runs under a scope QObject
 * kept in a map keyed by the match id, or by the match id, a newline and a user id. The scope is
 * deleted when what it watches is over.
 */
#include "dev_backend/modules/online/match_hub.h"

#include "app/core/db/sqlite_connection.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/modules/online/online_presence.h"
#include "fake_backend/fake_ws_server.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QUuid>

// Draws a seed from 2^32 up to, but not including, 2^53. bounded returns 0 to 2^53 − 2^32 − 1, and
// adding the low bound shifts that range up, so a draw of 0 gives 4294967296.
qint64 randomMatchSeed()
{
    constexpr quint64 low = quint64(1) << 32;
    constexpr quint64 high = quint64(1) << 53;
    return static_cast<qint64>(low + QRandomGenerator::global()->bounded(high - low));
}

// The generator is stored rather than called here, so each create draws a fresh seed. An
// acknowledgement counts for the connection's user, whatever the data claims.
MatchHub::MatchHub(BackendContext &context, OnlinePresence &presence)
    : context_(context), presence_(presence), seeds_(randomMatchSeed)
{
    context.onWsEvent(QStringLiteral("match_ready_ack"), [this](const WsConnection &connection, const QJsonObject &envelope) {
        acknowledged(connection.user, envelope.value(QStringLiteral("data")).toObject());
    });
    presence.onWentOffline([this](const QString &userId) { playerWentOffline(userId); });
}

// Deletes each scope still held in the three maps. A QPointer whose object is already gone reads
// as null, and deleting null does nothing.
MatchHub::~MatchHub()
{
    for (const auto *scopes : {&ackScopes_, &windows_, &endedScopes_})
        for (const QPointer<QObject> &scope : *scopes)
            delete scope.data();
}

void MatchHub::registerServer(const QString &gameType, std::unique_ptr<MatchGameServer> server)
{
    // Read before the move below, which leaves the parameter empty. A second registration for the
    // same game type replaces the first server.
    const QString prefix = server->eventPrefix();
    servers_[gameType] = std::move(server);
    if (prefix.isEmpty())
        return;
    // Resume, forfeit and gesture requests are wired only for a server with a prefix, and each
    // handler remembers which prefix it answers for.
    context_.onWsEvent(prefix + QStringLiteral("resume"), [this, prefix](const WsConnection &connection, const QJsonObject &envelope) {
        resumeAsked(prefix, connection, envelope);
    });
    context_.onWsEvent(prefix + QStringLiteral("forfeit"), [this, prefix](const WsConnection &connection, const QJsonObject &envelope) {
        forfeitAsked(prefix, connection, envelope);
    });
    context_.onWsEvent(prefix + QStringLiteral("send_gesture"), [this, prefix](const WsConnection &connection, const QJsonObject &envelope) {
        gestureAsked(prefix, connection, envelope);
    });
}

MatchGameServer *MatchHub::serverOf(const QString &gameType) const
{
    const auto it = servers_.find(gameType);
    return it == servers_.end() ? nullptr : it->second.get();
}

QJsonObject MatchHub::playerJson(const QString &userId) const
{
    // An unknown user or an empty field still yields a complete player: the name falls back to
    // "Player" and the avatar to "avatar_01".
    const auto rows = context_.db.query(QStringLiteral("SELECT display_name, avatar_key FROM users WHERE id = ?"), {userId});
    const QString name = rows.empty() ? QString() : rowText(rows.front(), QStringLiteral("display_name"));
    const QString avatar = rows.empty() ? QString() : rowText(rows.front(), QStringLiteral("avatar_key"));
    return QJsonObject{{QStringLiteral("id"), userId},
                       {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Player") : name},
                       {QStringLiteral("avatar"), avatar.isEmpty() ? QStringLiteral("avatar_01") : avatar}};
}

QString MatchHub::playerName(const QString &userId) const
{
    return playerJson(userId).value(QStringLiteral("name")).toString();
}

QString MatchHub::create(const QString &gameType, const std::optional<QString> &topic, const QString &challengerId,
                         const QString &targetId)
{
    LiveMatch created;
    created.id = QStringLiteral("match-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    created.gameType = gameType;
    created.topic = topic;
    created.seed = seeds_();
    created.players = {challengerId, targetId};
    const QString matchId = created.id;
    matches_[matchId] = created;

    auto *scope = new QObject(this);
    ackScopes_.insert(matchId, scope);
    // If both acknowledgements have not arrived within ackTimeout, the match is aborted for both
    // players. A match that started in time, or is already gone, is left alone.
    context_.timers.singleShot(ackTimeout, scope, [this, matchId]() {
        const auto it = matches_.find(matchId);
        if (it != matches_.end() && !it->second.started)
            abort(matchId, QStringLiteral("ack_timeout"), it->second.players);
    });

    QJsonObject data{{QStringLiteral("matchId"), matchId},
                     {QStringLiteral("gameType"), gameType},
                     {QStringLiteral("seed"), created.seed},
                     {QStringLiteral("players"), QJsonArray{playerJson(challengerId), playerJson(targetId)}}};
    if (topic)
        data.insert(QStringLiteral("topic"), *topic);
    context_.log(QStringLiteral("match %1 (%2) ready for %3 and %4").arg(matchId, gameType, challengerId, targetId));
    for (const QString &player : created.players)
        send(player, QStringLiteral("match_ready"), data);
    return matchId;
}

bool MatchHub::isInMatch(const QString &userId) const
{
    // A resident of presence is never reported as in a match. Anyone else is, by any match that
    // lists them, started or not.
    if (presence_.isResident(userId))
        return false;
    for (const auto &[id, match] : matches_) {
        if (match.players.contains(userId))
            return true;
    }
    return false;
}

const LiveMatch *MatchHub::match(const QString &matchId) const
{
    const auto it = matches_.find(matchId);
    return it == matches_.end() ? nullptr : &it->second;
}

const LiveMatch *MatchHub::runningMatch(const QString &matchId, const QString &userId) const
{
    const LiveMatch *found = match(matchId);
    return found && found->started && found->players.contains(userId) ? found : nullptr;
}

void MatchHub::finish(const QString &matchId)
{
    // Forgets everything held for the match without telling anyone: the match, its
    // acknowledgements, its ack timer scope, its reconnection windows and its gesture stamps.
    matches_.erase(matchId);
    acks_.remove(matchId);
    if (const QPointer<QObject> scope = ackScopes_.take(matchId))
        scope->deleteLater();
    closeWindows(matchId);
    // Keys are the match id, a newline, then a user id. Matching on the id plus the newline leaves
    // a match whose id merely begins with this one untouched.
    const QString key = matchId + u'\n';
    lastGestures_.removeIf([&](const auto &entry) { return entry.key().startsWith(key); });
}

void MatchHub::conclude(const QString &matchId, const QString &event, const QJsonObject &data)
{
    const LiveMatch *concluded = match(matchId);
    if (!concluded)
        return;
    // The players are copied first because finish erases the match that `concluded` points into.
    // An unknown id does nothing.
    const QStringList players = concluded->players;
    remember(matchId, Ended{concluded->gameType, players, event, data, QString()});
    finish(matchId);
    context_.log(QStringLiteral("match %1 ended: %2").arg(matchId, event));
    for (const QString &player : players)
        send(player, event, data);
}

void MatchHub::remember(const QString &matchId, Ended ended)
{
    // Ending the same match twice keeps only the newest record and restarts its expiry. After
    // endedKept the record goes, and a late resume is told server_restart.
    ended_[matchId] = std::move(ended);
    auto *scope = new QObject(this);
    if (const QPointer<QObject> old = endedScopes_.take(matchId))
        old->deleteLater();
    endedScopes_.insert(matchId, scope);
    context_.timers.singleShot(endedKept, scope, [this, matchId]() {
        ended_.erase(matchId);
        if (const QPointer<QObject> expired = endedScopes_.take(matchId))
            expired->deleteLater();
    });
}

void MatchHub::closeWindows(const QString &matchId)
{
    const QString key = matchId + u'\n';
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it.key().startsWith(key)) {
            if (it.value())
                it.value()->deleteLater();
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
}

void MatchHub::send(const QString &userId, const QString &event, const QJsonObject &data) { presence_.send(userId, event, data); }

void MatchHub::acknowledged(const QString &userId, const QJsonObject &data)
{
    const QString matchId = data.value(QStringLiteral("matchId")).toString();
    const auto it = matches_.find(matchId);
    // Acknowledgements for unknown or started matches, or from someone outside the match, are
    // dropped. A repeat from the same player counts once.
    if (it == matches_.end() || it->second.started || !it->second.players.contains(userId))
        return;
    QStringList &acks = acks_[matchId];
    if (!acks.contains(userId))
        acks << userId;
    if (acks.size() < it->second.players.size())
        return;

    it->second.started = true;
    acks_.remove(matchId);
    if (const QPointer<QObject> scope = ackScopes_.take(matchId))
        scope->deleteLater();
    // With no server for the game type the match cannot be played, so both players get
    // match_aborted with reason no_problems.
    const auto server = servers_.find(it->second.gameType);
    if (server == servers_.end()) {
        abort(matchId, QStringLiteral("no_problems"), it->second.players);
        return;
    }
    // A copy goes to the server because start may end the match at once (DuelStartServer calls
    // finish), which would erase the entry `it` refers to.
    const LiveMatch started = it->second;
    server->second->start(started);
}

// `recipients` is taken by value because callers pass the players of the very match that finish is
// about to erase.
void MatchHub::abort(const QString &matchId, const QString &reason, QStringList recipients)
{
    context_.log(QStringLiteral("match %1 aborted: %2").arg(matchId, reason));
    finish(matchId);
    const QJsonObject data{{QStringLiteral("matchId"), matchId}, {QStringLiteral("reason"), reason}};
    for (const QString &player : recipients)
        send(player, QStringLiteral("match_aborted"), data);
}

void MatchHub::playerWentOffline(const QString &userId)
{
    // The affected matches are copied out first, since abort erases entries from matches_ while
    // they would otherwise be iterated.
    QList<LiveMatch> affected;
    for (const auto &[id, match] : matches_) {
        if (match.players.contains(userId))
            affected << match;
    }
    for (const LiveMatch &match : affected) {
        // Before the start there is nothing to resume, so the match is aborted and only the
        // opponent is told.
        if (!match.started) {
            abort(match.id, QStringLiteral("peer_left"), {match.opponentOf(userId)});
            continue;
        }
        const QString key = match.id + u'\n' + userId;
        // A window whose scope is already deleted reads as null, so a new one is opened in its
        // place.
        if (windows_.value(key))
            continue; // a window already runs: it keeps its deadline
        auto *scope = new QObject(this);
        windows_.insert(key, scope);
        const QString matchId = match.id;
        // When reconnectWindow passes without a resume closing the window, the player forfeits.
        // forfeit does nothing if the match has meanwhile ended.
        context_.timers.singleShot(reconnectWindow, scope, [this, matchId, userId]() {
            context_.log(QStringLiteral("match %1: %2 did not come back").arg(matchId, userId));
            forfeit(matchId, userId);
        });
        send(match.opponentOf(userId), QStringLiteral("player_reconnecting"),
             QJsonObject{{QStringLiteral("matchId"), match.id}, {QStringLiteral("playerId"), userId}});
        if (MatchGameServer *server = serverOf(match.gameType))
            server->playerLeft(match, userId);
    }
}

void MatchHub::forfeit(const QString &matchId, const QString &userId)
{
    // Only a running match the player is in can be forfeited. The copy is taken before finish
    // erases the original.
    const LiveMatch *lost = runningMatch(matchId, userId);
    if (!lost)
        return;
    const LiveMatch copy = *lost;
    const QJsonObject data{{QStringLiteral("matchId"), matchId}};
    // The record names the forfeiting player, so a later resume by them gets session_expired while
    // the opponent gets match_forfeited again.
    remember(matchId, Ended{copy.gameType, copy.players, QStringLiteral("match_forfeited"), data, userId});
    finish(matchId);
    context_.log(QStringLiteral("match %1 forfeited by %2").arg(matchId, userId));
    // The server hears stopped after the hub's state for the match is gone. Only the opponent is
    // sent match_forfeited.
    if (MatchGameServer *server = serverOf(copy.gameType))
        server->stopped(copy);
    send(copy.opponentOf(userId), QStringLiteral("match_forfeited"), data);
}

void MatchHub::forfeitAsked(const QString &prefix, const WsConnection &connection, const QJsonObject &envelope)
{
    const QJsonValue matchId = envelope.value(QStringLiteral("data")).toObject().value(QStringLiteral("matchId"));
    const LiveMatch *running = matchId.isString() ? runningMatch(matchId.toString(), connection.user) : nullptr;
    const MatchGameServer *server = running ? serverOf(running->gameType) : nullptr;
    // The prefix check keeps one game's forfeit event from ending another game's match.
    if (!server || server->eventPrefix() != prefix) {
        context_.log(QStringLiteral("%1forfeit ignored: not a running match of the sender").arg(prefix));
        return;
    }
    forfeit(matchId.toString(), connection.user);
}

void MatchHub::gestureAsked(const QString &prefix, const WsConnection &connection, const QJsonObject &envelope)
{
    // A short text the other player's screen floats by; anything longer or not a text is not a gesture.
    constexpr qsizetype kGestureMaxLength = 32;
    const QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    const QJsonValue matchId = data.value(QStringLiteral("matchId"));
    const QJsonValue gesture = data.value(QStringLiteral("gesture"));
    // Length is counted in UTF-16 units, as QString::size gives it. An empty or non-text gesture
    // is dropped before the match is even looked up.
    if (!gesture.isString() || gesture.toString().isEmpty() || gesture.toString().size() > kGestureMaxLength) {
        context_.log(QStringLiteral("%1send_gesture ignored: no gesture").arg(prefix));
        return;
    }
    const LiveMatch *running = matchId.isString() ? runningMatch(matchId.toString(), connection.user) : nullptr;
    const MatchGameServer *server = running ? serverOf(running->gameType) : nullptr;
    if (!server || server->eventPrefix() != prefix) {
        context_.log(QStringLiteral("%1send_gesture ignored: not a running match of the sender").arg(prefix));
        return;
    }
    // The spacing is the sending program's rule too; here it keeps a client that ignores it from flooding the other.
    const QString key = running->id + u'\n' + connection.user;
    const std::chrono::milliseconds now = context_.monotonic.elapsed();
    const auto last = lastGestures_.constFind(key);
    // Spacing is kept per match and sender. A refused gesture does not move the stamp, so a client
    // sending too fast still gets one through per gestureSpacing.
    if (last != lastGestures_.cend() && now - *last < gestureSpacing) {
        context_.log(QStringLiteral("%1send_gesture ignored: too soon after the last").arg(prefix));
        return;
    }
    lastGestures_.insert(key, now);
    send(running->opponentOf(connection.user), prefix + QStringLiteral("opponent_gesture"),
         QJsonObject{{QStringLiteral("matchId"), running->id}, {QStringLiteral("gesture"), gesture.toString()}});
}

void MatchHub::resumeAsked(const QString &prefix, const WsConnection &connection, const QJsonObject &envelope)
{
    const QString userId = connection.user;
    const QJsonValue matchIdValue = envelope.value(QStringLiteral("data")).toObject().value(QStringLiteral("matchId"));
    // A missing or non-string id becomes empty, which matches no running or ended match and leaves
    // matchId out of the failure reply.
    const QString matchId = matchIdValue.isString() ? matchIdValue.toString() : QString();
    const auto failed = [&](const QString &reason) {
        QJsonObject data{{QStringLiteral("reason"), reason}};
        if (!matchId.isEmpty())
            data.insert(QStringLiteral("matchId"), matchId);
        send(userId, prefix + QStringLiteral("resume_failed"), data);
    };

    if (const LiveMatch *running = runningMatch(matchId, userId)) {
        MatchGameServer *server = serverOf(running->gameType);
        if (!server || server->eventPrefix() != prefix) {
            failed(QStringLiteral("server_restart"));
            return;
        }
        // player_reconnected goes to the opponent only when a reconnection window was open. A
        // resume from a player who never left only reaches the server's resume.
        if (const QPointer<QObject> window = windows_.take(matchId + u'\n' + userId)) {
            window->deleteLater();
            send(running->opponentOf(userId), QStringLiteral("player_reconnected"),
                 QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("playerId"), userId}});
        }
        const LiveMatch copy = *running;
        server->resume(copy, userId);
        return;
    }
    // A match that is no longer running is answered from the ended record. A player of it gets the
    // final event again, the forfeiter gets session_expired, and anything else is treated as lost
    // to a restart.
    const auto ended = ended_.find(matchId);
    if (ended == ended_.end() || !ended->second.players.contains(userId)) {
        failed(QStringLiteral("server_restart"));
        return;
    }
    if (ended->second.forfeitedBy == userId) {
        failed(QStringLiteral("session_expired"));
        return;
    }
    send(userId, ended->second.event, ended->second.data);
}
