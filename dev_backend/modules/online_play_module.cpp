/*
 * Builds the online play services at install, in dependency order: presence first, then the hub,
 * the challenge board and the scripted opponent, each taking the ones made before it. It then asks
 * the game server factories queued by addGameServer for their servers and adds the online players
 * route. The destructor tears the services down in reverse order.
 */
#include "dev_backend/modules/online_play_module.h"

#include "app/core/db/sqlite_connection.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/modules/online/challenge_board.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/online_presence.h"
#include "dev_backend/modules/online/scripted_opponent.h"
#include "dev_backend/seed_table.h"

#include <QJsonArray>

#include <algorithm>

OnlinePlayModule::OnlinePlayModule() = default;
// The board and the hub hold timers scoped to themselves: they go before the presence they listen to.
OnlinePlayModule::~OnlinePlayModule()
{
    // Reverse of the order install built them in: each object goes before the ones it was given.
    opponent_.reset();
    board_.reset();
    hub_.reset();
    presence_.reset();
}

void OnlinePlayModule::addGameServer(const QString &gameType, ServerFactory factory)
{
    // Factories are called only in install, so a server added afterwards is never registered.
    factories_.emplace_back(gameType, std::move(factory));
}

void OnlinePlayModule::seed(BackendContext &context) { ScriptedOpponent::seed(context); }

void OnlinePlayModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("scripted opponent, always online, accepts after %1 s").arg(context.options.opponentDelaySeconds),
                      ScriptedOpponent::kName, QStringLiteral("-"));
}

void OnlinePlayModule::install(BackendContext &context)
{
    presence_ = std::make_unique<OnlinePresence>(context);
    hub_ = std::make_unique<MatchHub>(context, *presence_);
    board_ = std::make_unique<ChallengeBoard>(context, *presence_, *hub_);
    opponent_ = std::make_unique<ScriptedOpponent>(context, *presence_, *board_);
    // Each factory receives the context, the hub it registers into, and the scripted opponent, so
    // a game's server can script the opponent's side of that game.
    for (auto &[gameType, factory] : factories_)
        hub_->registerServer(gameType, factory(context, *hub_, *opponent_));

    // Raw pointers are captured for the route; presence_ is owned by this module.
    BackendContext *ctx = &context;
    OnlinePresence *presence = presence_.get();
    context.router.add(QStringLiteral("GET"), QStringLiteral("/players/online"), [ctx, presence](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        struct Listed {
            QJsonObject json;
            qint64 xp;
        };
        std::vector<Listed> listed;
        // Only players that presence reports as online in the caller's pool are listed.
        for (const QString &id : presence->onlineInPoolOf(caller->subject)) {
            // XP sums both progress tables, with a missing table row counting as 0, e.g. 900 maths
            // and 450 ninja give 1350.
            const auto rows = ctx->db.query(
                QStringLiteral("SELECT u.display_name, u.avatar_key, COALESCE(m.total_xp, 0) + COALESCE(n.total_xp, 0) AS xp "
                               "FROM users u LEFT JOIN maths_progress m ON m.user_id = u.id "
                               "LEFT JOIN ninja_progress n ON n.user_id = u.id WHERE u.id = ?"),
                {id});
            // A presence id with no users row is left out.
            if (rows.empty())
                continue;
            const QString name = rowText(rows.front(), QStringLiteral("display_name"));
            const QString avatar = rowText(rows.front(), QStringLiteral("avatar_key"));
            const qint64 xp = rowInt(rows.front(), QStringLiteral("xp"));
            listed.push_back({QJsonObject{{QStringLiteral("id"), id},
                                          {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Player") : name},
                                          {QStringLiteral("xp"), xp},
                                          {QStringLiteral("avatarKey"), avatar.isEmpty() ? QStringLiteral("avatar_01") : avatar},
                                          {QStringLiteral("isOnline"), true}},
                              xp});
        }
        // Highest XP first; stable_sort keeps the order presence gave among equal XP.
        std::stable_sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) { return a.xp > b.xp; });
        QJsonArray players;
        for (const Listed &entry : listed)
            players.append(entry.json);
        return FakeReply::json(200, QJsonObject{{QStringLiteral("players"), players}});
    });
}
