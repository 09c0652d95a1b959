/*
 * Thin wrappers over SingleRowAccess for the maths row, plus two changes that each run as one
 * transaction on the database thread.
 */
#include "app/core/db/daos/maths_dao.h"

#include "app/core/db/daos/single_row_access.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"

#include <algorithm>

namespace {
using MathsAccess = SingleRowAccess<MathsProgress>;
// Names this DAO in SingleRowAccess's error text when the table holds anything other than one row.
constexpr const char *kMathsOwner = "MathsDao";
} // namespace

const MathsProgress &MathsDao::mathsProgress() const { return db_.mathsProgress(); }

MathsProgressData MathsDao::getOrCreate(DbSession &session, const MathsProgress &table) { return MathsAccess::getOrCreate(session, table, kMathsOwner); }

QCoro::Task<MathsProgressData> MathsDao::getMathsProgress() { return MathsAccess::get(db_, db_.mathsProgress(), kMathsOwner); }

QCoro::Task<void> MathsDao::updateMathsProgress(MathsProgressCompanion changes)
{
    return MathsAccess::update(db_, db_.mathsProgress(), kMathsOwner, changes.toColumns());
}

ValueStream<MathsProgressData> MathsDao::watchMathsProgress() { return MathsAccess::watch(db_, db_.mathsProgress(), kMathsOwner); }

QCoro::Task<qint64> MathsDao::addTotalXp(qint64 xpChange, QDateTime modified)
{
    return db_.run([table = &db_.mathsProgress(), xpChange, modified](DbSession &s) {
        return s.transaction([&]() {
            // Creates the row if needed, and supplies the id and the old total.
            const auto row = getOrCreate(s, *table);
            // The clamp is computed from the row just read, inside the transaction. Example: a
            // total of 30 and a change of -50 give 0, and the method returns 0 - 30 = -30.
            const qint64 total = std::max<qint64>(0, row.totalXp + xpChange);
            s.execute(QStringLiteral("UPDATE \"%1\" SET \"total_xp\" = ?, \"last_modified_local\" = ? WHERE \"id\" = ?")
                          .arg(table->actualTableName()),
                      {total, SqlCodec<QDateTime>::write(modified), row.id}, {table->actualTableName()});
            return total - row.totalXp;
        });
    });
}

QCoro::Task<void> MathsDao::recordSoloRun(qint64 xpChange, qint64 bestStreak, QDateTime modified)
{
    return db_.run([table = &db_.mathsProgress(), xpChange, bestStreak, modified](DbSession &s) {
        s.transaction([&]() {
            const auto row = getOrCreate(s, *table);
            // Here the clamp and the streak maximum are left to SQL, so the statement itself reads
            // the stored values. Example: total 10, change -25, streak 7 and best 5 give a total
            // of 0 and a streak of 7.
            s.execute(QStringLiteral("UPDATE \"%1\" SET \"total_xp\" = MAX(0, \"total_xp\" + ?), "
                                     "\"highest_streak\" = MAX(\"highest_streak\", ?), "
                                     "\"games_played\" = \"games_played\" + 1, \"last_modified_local\" = ? "
                                     "WHERE \"id\" = ?")
                          .arg(table->actualTableName()),
                      {xpChange, bestStreak, SqlCodec<QDateTime>::write(modified), row.id},
                      {table->actualTableName()});
        });
    });
}
