/*
 * Serves the signed-in learner's sync snapshot, stores and serves one JSON row of game tuning, and
 * takes bulk progress uploads. The tuning lives in a single-row table: seed writes the defaults
 * once, and the GET route falls back to the same defaults if the row is gone. The snapshot and the
 * merge are delegated to the context and its progress store; this file only authenticates and
 * wraps the replies.
 */
#include "dev_backend/modules/sync_module.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/seed_table.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {
// These defaults are written by seed and returned directly when the table has no row; 6.5 is the
// one fractional value.
const QJsonObject kNinjaTuning{{QStringLiteral("spawnRateEasy"), 7},        {QStringLiteral("spawnRateMedium"), 4},
                               {QStringLiteral("spawnRateHard"), 3},        {QStringLiteral("spawnRateScaleDivider"), 800},
                               {QStringLiteral("minSpawnRate"), 1},         {QStringLiteral("fallTimeEasy"), 9},
                               {QStringLiteral("fallTimeMedium"), 6.5},     {QStringLiteral("fallTimeHard"), 4},
                               {QStringLiteral("fallTimeScaleDivider"), 400}, {QStringLiteral("minFallTime"), 2}};

} // namespace

QStringList SyncModule::schema() const
{
    // CHECK (id = 1) keeps the table to a single row.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS ninja_config (id INTEGER PRIMARY KEY CHECK (id = 1), tuning TEXT NOT NULL)")};
}

void SyncModule::seed(BackendContext &context)
{
    // INSERT OR IGNORE keeps an edited tuning row when seeding runs again.
    context.db.execute(QStringLiteral("INSERT OR IGNORE INTO ninja_config VALUES (1, ?)"),
                       {QString::fromUtf8(QJsonDocument(kNinjaTuning).toJson(QJsonDocument::Compact))});
}

void SyncModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("tuning"), QStringLiteral("Raduza Dired tuning row"), QStringLiteral("/games/ninja-config"));
}

void SyncModule::install(BackendContext &context)
{
    BackendContext *ctx = &context;

    // The snapshot is built by the context for the token's subject; this route adds nothing to it.
    context.router.add(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        return FakeReply::json(200, ctx->snapshotOf(caller->subject));
    });

    context.router.add(QStringLiteral("GET"), QStringLiteral("/games/ninja-config"), [ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        const auto rows = ctx->db.query(QStringLiteral("SELECT tuning FROM ninja_config WHERE id = 1"));
        // If the stored text is not a JSON object, Qt's fromJson gives a null document and
        // object() gives {}, so the reply is an empty object and not the defaults.
        const QJsonObject tuning = rows.empty() ? kNinjaTuning
                                                : QJsonDocument::fromJson(rowText(rows.front(), QStringLiteral("tuning")).toUtf8()).object();
        return FakeReply::json(200, tuning);
    });

    context.router.add(QStringLiteral("POST"), QStringLiteral("/sync/bulk"), [ctx](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const TokenClaims &caller = call->caller;
        const QJsonObject &body = call->body;
        // The store's error text becomes a validation failure; on success the reply is just {"ok":
        // true}.
        if (const auto merged = ctx->progress.mergeUpload(caller.subject, body); !merged)
            return validationFailed(merged.error());
        return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
    });
}
