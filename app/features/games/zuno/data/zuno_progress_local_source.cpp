/*
 * Keeps puzzle progress in two tables: a single-row table with the highest unlocked section, and
 * one row per won level with its stars. Every method runs as one transaction on the database and
 * returns a coroutine task. Writes never lower a stored value. They stamp last_modified_local only
 * when the value actually rose, then read the stored value back inside the same transaction. load
 * creates the section row on first use.
 */
#include "app/features/games/zuno/data/zuno_progress_local_source.h"

#include "app/core/db/database_exception.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_progress.h"
#include "app/core/db/tables/zuno_progress_companion.h"

namespace {

const QString kProgressTable = QStringLiteral("zuno_progress");
const QString kLevelTable = QStringLiteral("zuno_level_progress");

// Reads the one progress row. It is only called after an update or insert in the same transaction,
// so an empty result throws rather than returning a default.
int storedSection(DbSession &s)
{
    const auto rows = s.select(QStringLiteral("SELECT \"highest_unlocked_section\" FROM \"zuno_progress\" LIMIT 1;"));
    if (rows.empty())
        throw DatabaseException(QStringLiteral("ZunoProgressLocalSource: the progress row is missing"));
    return int(SqlCodec<qint64>::read(rows.front().value(QStringLiteral("highest_unlocked_section")),
                                      QStringLiteral("highest_unlocked_section")));
}

} // namespace

QCoro::Task<ZunoProgressState> ZunoProgressLocalSource::load()
{
    // The lambda takes the table handles as pointers; the tables belong to db_.
    const ZunoProgress *progress = &db_->zunoProgress();
    const ZunoLevelProgress *levels = &db_->zunoLevelProgress();
    return db_->transaction([progress, levels](DbSession &s) {
        ZunoProgressState state;
        // With no row yet, one with section 1 is inserted in this same transaction, and the state
        // reports 1 to match.
        if (auto first = s.selectFirst(*progress)) {
            state.highestUnlockedSection = int(first->highestUnlockedSection);
        } else {
            ZunoProgressCompanion initial;
            initial.highestUnlockedSection = qint64(1);
            s.insert(*progress, initial.toColumns());
            state.highestUnlockedSection = 1;
        }
        // Totals are summed from every level row. Example: rows {3: 2 stars, 5: 3 stars} give
        // levelStars {3:2, 5:3} and totalStars 5.
        for (const auto &row : s.selectRows(*levels)) {
            state.levelStars.insert(int(row.levelId), int(row.starsEarned));
            state.totalStars += int(row.starsEarned);
        }
        return state;
    });
}

QCoro::Task<int> ZunoProgressLocalSource::saveBestStars(int levelId, int stars, QDateTime now)
{
    // The timestamp is encoded once, outside the job, and the job captures the encoded value.
    const SqlValue modified = SqlCodec<QDateTime>::write(now);
    return db_->transaction([levelId, stars, modified](DbSession &s) {
        // The row is only marked modified when it improved, so an unchanged result uploads nothing.
        s.execute(QStringLiteral("INSERT INTO \"zuno_level_progress\" (\"level_id\", \"stars_earned\", \"last_modified_local\") "
                                 "VALUES (?, ?, ?) ON CONFLICT (\"level_id\") DO UPDATE SET "
                                 "\"last_modified_local\" = CASE WHEN excluded.\"stars_earned\" > \"stars_earned\" "
                                 "THEN excluded.\"last_modified_local\" ELSE \"last_modified_local\" END, "
                                 "\"stars_earned\" = MAX(\"stars_earned\", excluded.\"stars_earned\");"),
                  {qint64(levelId), qint64(stars), modified}, {kLevelTable});
        // Reads back the stars now stored, which may be higher than the ones passed in.
        const auto rows = s.select(QStringLiteral("SELECT \"stars_earned\" FROM \"zuno_level_progress\" WHERE \"level_id\" = ?;"),
                                   {qint64(levelId)});
        if (rows.empty())
            throw DatabaseException(QStringLiteral("ZunoProgressLocalSource: the level row is missing after its write"));
        return int(SqlCodec<qint64>::read(rows.front().value(QStringLiteral("stars_earned")), QStringLiteral("stars_earned")));
    });
}

QCoro::Task<int> ZunoProgressLocalSource::unlockSection(int section, QDateTime now)
{
    const SqlValue modified = SqlCodec<QDateTime>::write(now);
    return db_->transaction([section, modified](DbSession &s) {
        // The CASE runs against the old section, like the MAX. With 2 stored, section 4 stores 4
        // and stamps now, while section 1 leaves both 2 and the timestamp as they are.
        const int changed = s.execute(
            QStringLiteral("UPDATE \"zuno_progress\" SET "
                           "\"last_modified_local\" = CASE WHEN ? > \"highest_unlocked_section\" THEN ? ELSE \"last_modified_local\" END, "
                           "\"highest_unlocked_section\" = MAX(\"highest_unlocked_section\", ?);"),
            {qint64(section), modified, qint64(section)}, {kProgressTable});
        // A row that exists counts as changed even when its values stay the same, so zero means
        // the table is empty. The row is then inserted with the given section.
        if (changed == 0)
            s.execute(QStringLiteral("INSERT INTO \"zuno_progress\" (\"highest_unlocked_section\", \"last_modified_local\") VALUES (?, ?);"),
                      {qint64(section), modified}, {kProgressTable});
        return storedSection(s);
    });
}
