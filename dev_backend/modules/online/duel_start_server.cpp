/*
 * Starts a duel by announcing it and closing it at once. One roster of ids and names is built from
 * the hub. Each player then gets "ninja:match_found" naming their own opponent, with the shared
 * seed and a start time on the wall clock. The hub then drops the match.
 */
#include "dev_backend/modules/online/duel_start_server.h"

#include "app/core/utils/wall_clock.h"
#include "dev_backend/modules/online/match_hub.h"

#include <QDateTime>
#include <QJsonArray>

void DuelStartServer::start(const LiveMatch &match)
{
    // The names as "match_ready" carried them.
    QJsonArray players;
    QHash<QString, QString> names;
    for (const QString &player : match.players) {
        const QString name = hub_.playerName(player);
        names.insert(player, name);
        players.append(QJsonObject{{QStringLiteral("id"), player}, {QStringLiteral("name"), name}});
    }
    // One stamp for both players, so both pages count from the same instant.
    const qint64 startTime = clock_.now().toMSecsSinceEpoch();
    for (const QString &player : match.players) {
        const QString opponent = match.opponentOf(player);
        hub_.send(player, QStringLiteral("ninja:match_found"),
                  QJsonObject{{QStringLiteral("matchId"), match.id},
                              {QStringLiteral("opponentId"), opponent},
                              {QStringLiteral("opponentName"), names.value(opponent)},
                              {QStringLiteral("players"), players},
                              {QStringLiteral("seed"), match.seed},
                              {QStringLiteral("startTime"), startTime}});
    }
    hub_.finish(match.id);
}
