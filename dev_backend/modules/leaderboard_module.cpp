/*
 * Seeds a fixed set of demo learners with falling XP, and serves the global ranking built from the
 * users table and the totals of both games. The GET route authenticates the caller and walks the
 * whole ordered result. It keeps the first kTopPlayers entries and also picks out the caller's own
 * entry wherever it ranks.
 */
#include "dev_backend/modules/leaderboard_module.h"

#include "app/core/db/sqlite_connection.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/seed_table.h"
#include "dev_backend/user_store.h"

#include <QJsonArray>

namespace {
constexpr const char *kLearners[] = {"Mira Quill", "Tobin Ash",  "Lena Frost", "Orrin Vale", "Pia Lark",   "Soren Pike",
                                     "Wren Hollis", "Juno Marsh", "Cato Reed",  "Ilse Moor",  "Rafe Tarn",  "Nell Brook"};

// Every learner with a score, best first; equal scores share no rank (the earlier account comes first).
const QString kRanking = QStringLiteral(
    "SELECT u.id, u.display_name, u.avatar_key, COALESCE(m.total_xp, 0) + COALESCE(n.total_xp, 0) AS score "
    "FROM users u LEFT JOIN maths_progress m ON m.user_id = u.id LEFT JOIN ninja_progress n ON n.user_id = u.id "
    "ORDER BY score DESC, u.created_at, u.id");

// A missing display name is shown as "Player", and a null avatar key stays null in the JSON.
QJsonObject entry(const SqlRow &row, qint64 rank)
{
    const QString name = rowText(row, QStringLiteral("display_name"));
    return QJsonObject{{QStringLiteral("id"), rowText(row, QStringLiteral("id"))},
                       {QStringLiteral("rank"), rank},
                       {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Player") : name},
                       {QStringLiteral("score"), rowInt(row, QStringLiteral("score"))},
                       {QStringLiteral("avatarKey"), rowTextOrNull(row, QStringLiteral("avatar_key"))}};
}
} // namespace

void LeaderboardModule::seed(BackendContext &context)
{
    // The first learner gets 2600 XP and each next one 170 less, so the twelfth gets 2600 − 11 ×
    // 170 = 730.
    qint64 xp = 2600;
    int number = 0;
    for (const char *name : kLearners) {
        // Numbering starts at 1 and pads to two digits in the id (learner-01) but not in the
        // e-mail (learner1@…).
        const QString id = QStringLiteral("learner-%1").arg(++number, 2, 10, QLatin1Char('0'));
        const QString email = QStringLiteral("learner%1@vantrel.test").arg(number);
        // Avatar keys cycle as number % 12 + 1, so learner 1 gets avatar_02 and learner 12 gets
        // avatar_01.
        if (context.users.ensurePersonal(id, email, QString::fromLatin1(name)))
            context.users.update(id, UserStore::Profile{.avatarKey = QStringLiteral("avatar_%1").arg(number % 12 + 1, 2, 10, QLatin1Char('0')),
                                                        .ageCategory = QStringLiteral("intermediate"),
                                                        .registrationStatus = QStringLiteral("completed")});
        // Totals are written on every seed, even when the user already existed. Integer division
        // splits them two to one: 2600 gives 1733 and 866, which together rank as 2599.
        context.progress.seedTotals(id, xp * 2 / 3, xp / 3);
        xp -= 170;
    }
}

void LeaderboardModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("leaderboard"), QStringLiteral("%1 other learners with scores").arg(std::size(kLearners)),
                      QStringLiteral("/leaderboard/global"));
}

void LeaderboardModule::install(BackendContext &context)
{
    BackendContext *ctx = &context;
    context.router.add(QStringLiteral("GET"), QStringLiteral("/leaderboard/global"), [ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        QJsonArray top;
        QJsonObject current;
        qint64 rank = 0;
        // Rank is the row position, so tied scores get different ranks, in the query's tiebreak
        // order.
        for (const SqlRow &row : ctx->db.query(kRanking)) {
            ++rank;
            if (rank <= kTopPlayers)
                top.append(entry(row, rank));
            // A caller with no users row is never matched here, so currentUser goes out as null.
            if (rowText(row, QStringLiteral("id")) == caller->subject)
                current = entry(row, rank);
        }
        QJsonObject reply{{QStringLiteral("topPlayers"), top}};
        reply.insert(QStringLiteral("currentUser"), current.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(current));
        return FakeReply::json(200, reply);
    });
}
