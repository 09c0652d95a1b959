/*
 * Reads block-coding progress through jobs on the database thread. getZunoProgress runs
 * getOrCreate as one job, which yields the first progress row or inserts one with section 1 inside
 * a transaction. The star total is a SUM over zuno_level_progress, computed by the static
 * totalZunoStars both for one-off reads and for a watch that reruns it when that table changes.
 */
#include "app/core/db/daos/zuno_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_progress.h"
#include "app/core/db/tables/zuno_progress_companion.h"
#include "app/core/db/tables/zuno_progress_data.h"

const ZunoProgress &ZunoDao::zunoProgress() const { return db_.zunoProgress(); }
const ZunoLevelProgress &ZunoDao::zunoLevelProgress() const { return db_.zunoLevelProgress(); }

ZunoProgressData ZunoDao::getOrCreate(DbSession &s, const ZunoProgress &table)
{
    // One transaction, so two early callers cannot both insert a first row.
    return s.transaction([&]() {
        if (auto first = s.selectFirst(table))
            return *first;
        ZunoProgressCompanion initial;
        initial.highestUnlockedSection = qint64(1);
        // The row number SQLite reports for the insert is used to read the new row back, so the
        // yielded value holds every stored column and not only the one set here.
        const qint64 id = s.insert(table, initial.toColumns());
        auto row = s.selectFirst(table, QStringLiteral("\"id\" = ?"), {id});
        if (!row)
            throw DatabaseException(QStringLiteral("ZunoDao: the inserted progress row is missing"));
        return *row;
    });
}

QCoro::Task<ZunoProgressData> ZunoDao::getZunoProgress()
{
    // The job captures the table descriptor's address, not `this`, and hands it to the static
    // getOrCreate.
    const ZunoProgress *table = &db_.zunoProgress();
    return db_.run([table](DbSession &s) { return getOrCreate(s, *table); });
}

qint64 ZunoDao::totalZunoStars(DbSession &s)
{
    const auto rows = s.select(QStringLiteral("SELECT SUM(\"stars_earned\") AS total FROM \"zuno_level_progress\";"));
    // SUM over no rows gives one row holding NULL, which the optional read turns into 0; an empty
    // result also gives 0.
    return rows.empty() ? qint64(0) : SqlCodec<std::optional<qint64>>::read(rows.front().value(QStringLiteral("total")), QStringLiteral("total")).value_or(0);
}

QCoro::Task<qint64> ZunoDao::getTotalZunoStars()
{
    return db_.run([](DbSession &s) { return totalZunoStars(s); });
}

ValueStream<qint64> ZunoDao::watchTotalZunoStars()
{
    return db_.watch<qint64>({db_.zunoLevelProgress().actualTableName()}, [](DbSession &s) { return totalZunoStars(s); });
}
