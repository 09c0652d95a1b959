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

namespace {
qint64 randomMatchSeed()
{
    constexpr quint64 low = quint64(1) << 32;
    constexpr quint64 high = quint64(1) << 53;
    return static_cast<qint64>(low + QRandomGenerator::global()->bounded(high - low));
}
} // namespace

MatchHub::MatchHub(BackendContext &context, OnlinePresence &presence)
    : context_(context), presence_(presence), seeds_(randomMatchSeed)
{
    context.onWsEvent(QStringLiteral("match_ready_ack"), [this](const WsConnection &connection, const QJsonObject &envelope) {
        acknowledged(connection.user, envelope.value(QStringLiteral("data")).toObject());
    });
    presence.onWentOffline([this](const QString &userId) { playerWentOffline(userId); });
}

MatchHub::~MatchHub()
{
    for (const QPointer<QObject> &scope : std::as_const(ackScopes_))
        delete scope.data();
}

void MatchHub::registerServer(const QString &gameType, std::unique_ptr<MatchGameServer> server)
{
    servers_[gameType] = std::move(server);
}

QJsonObject MatchHub::playerJson(const QString &userId) const
{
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

void MatchHub::finish(const QString &matchId)
{
    matches_.erase(matchId);
    acks_.remove(matchId);
    if (const QPointer<QObject> scope = ackScopes_.take(matchId))
        scope->deleteLater();
}

void MatchHub::send(const QString &userId, const QString &event, const QJsonObject &data) { presence_.send(userId, event, data); }

void MatchHub::acknowledged(const QString &userId, const QJsonObject &data)
{
    const QString matchId = data.value(QStringLiteral("matchId")).toString();
    const auto it = matches_.find(matchId);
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
    const auto server = servers_.find(it->second.gameType);
    if (server == servers_.end()) {
        abort(matchId, QStringLiteral("no_problems"), it->second.players);
        return;
    }
    const LiveMatch started = it->second;
    server->second->start(started);
}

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
    QList<LiveMatch> affected;
    for (const auto &[id, match] : matches_) {
        if (match.players.contains(userId))
            affected << match;
    }
    for (const LiveMatch &match : affected) {
        if (!match.started) {
            abort(match.id, QStringLiteral("peer_left"), {match.opponentOf(userId)});
            continue;
        }
        const auto server = servers_.find(match.gameType);
        if (server != servers_.end())
            server->second->playerLeft(match, userId);
    }
}
