/*
 * Thin wrappers over SingleRowAccess for the ninja row, plus recordRun, which adds a run in one
 * transaction.
 */
#include "app/core/db/daos/ninja_dao.h"

#include "app/core/db/daos/single_row_access.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/db/tables/ninja_progress_data.h"

namespace {
using NinjaAccess = SingleRowAccess<NinjaProgress>;
constexpr const char *kNinjaOwner = "NinjaDao";
} // namespace

const NinjaProgress &NinjaDao::ninjaProgress() const { return db_.ninjaProgress(); }

NinjaProgressData NinjaDao::getOrCreate(DbSession &session, const NinjaProgress &table) { return NinjaAccess::getOrCreate(session, table, kNinjaOwner); }

QCoro::Task<NinjaProgressData> NinjaDao::getNinjaProgress() { return NinjaAccess::get(db_, db_.ninjaProgress(), kNinjaOwner); }

QCoro::Task<void> NinjaDao::updateNinjaProgress(NinjaProgressCompanion changes)
{
    return NinjaAccess::update(db_, db_.ninjaProgress(), kNinjaOwner, changes.toColumns());
}

QCoro::Task<void> NinjaDao::recordRun(qint64 score, qint64 combo, QDateTime now)
{
    return db_.run([target = &db_.ninjaProgress(), score, combo, now](DbSession &s) {
        s.transaction([&]() {
            // Only the id is used from the row read here; the new totals come from the stored
            // values inside the UPDATE.
            const NinjaProgressData row = getOrCreate(s, *target);
            // Example: total_xp 100 and highest_streak 3, with score 40 and combo 5, become 140
            // and 5; with combo 2 the streak stays at 3.
            s.execute(QStringLiteral("UPDATE \"%1\" SET \"total_xp\" = \"total_xp\" + ?, "
                                     "\"highest_streak\" = MAX(\"highest_streak\", ?), \"last_modified_local\" = ? "
                                     "WHERE \"id\" = ?")
                          .arg(target->actualTableName()),
                      {score, combo, SqlCodec<QDateTime>::write(now), row.id}, {target->actualTableName()});
        });
    });
}

// The stream reruns the one-row check after every change of the table, so it also reports a second
// row added elsewhere as an error.
ValueStream<NinjaProgressData> NinjaDao::watchNinjaProgress() { return NinjaAccess::watch(db_, db_.ninjaProgress(), kNinjaOwner); }
