#include "app/core/db/daos/maths_dao.h"

#include "app/core/db/daos/single_row_access.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"

namespace {
using Access = SingleRowAccess<MathsProgress>;
constexpr const char *owner = "MathsDao";
} // namespace

const MathsProgress &MathsDao::mathsProgress() const { return db_.mathsProgress(); }

MathsProgressData MathsDao::getOrCreate(DbSession &session, const MathsProgress &table) { return Access::getOrCreate(session, table, owner); }

QCoro::Task<MathsProgressData> MathsDao::getMathsProgress() { return Access::get(db_, db_.mathsProgress(), owner); }

QCoro::Task<void> MathsDao::updateMathsProgress(MathsProgressCompanion changes)
{
    return Access::update(db_, db_.mathsProgress(), owner, changes.toColumns());
}

ValueStream<MathsProgressData> MathsDao::watchMathsProgress() { return Access::watch(db_, db_.mathsProgress(), owner); }

QCoro::Task<void> MathsDao::addTotalXp(qint64 xpChange, QDateTime modified)
{
    return db_.run([table = &db_.mathsProgress(), xpChange, modified](DbSession &s) {
        s.transaction([&]() {
            const auto row = getOrCreate(s, *table);
            s.execute(QStringLiteral("UPDATE \"%1\" SET \"total_xp\" = MAX(0, \"total_xp\" + ?), "
                                     "\"last_modified_local\" = ? WHERE \"id\" = ?")
                          .arg(table->actualTableName()),
                      {xpChange, SqlCodec<QDateTime>::write(modified), row.id}, {table->actualTableName()});
        });
    });
}

QCoro::Task<void> MathsDao::recordSoloRun(qint64 xpChange, qint64 bestStreak, QDateTime modified)
{
    return db_.run([table = &db_.mathsProgress(), xpChange, bestStreak, modified](DbSession &s) {
        s.transaction([&]() {
            const auto row = getOrCreate(s, *table);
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
