/*
 * Inserts match rows and reads the ones still awaiting upload, each as one job through
 * AppDatabase::run.
 */
#include "app/core/db/daos/match_history_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/match_history_data.h"

const MatchHistory &MatchHistoryDao::matchHistory() const { return db_.matchHistory(); }

QCoro::Task<void> MatchHistoryDao::insertMatchHistory(MatchHistoryCompanion match)
{
    const MatchHistory *table = &db_.matchHistory();
    // The companion is turned into columns on the caller's thread. The job keeps a pointer to the
    // table, so AppDatabase must stay alive until the job has run.
    return db_.run([table, columns = match.toColumns()](DbSession &s) { s.insert(*table, columns); });
}

QCoro::Task<std::vector<MatchHistoryData>> MatchHistoryDao::getPendingMatchHistorySyncs()
{
    const MatchHistory *table = &db_.matchHistory();
    return db_.run([table](DbSession &s) {
        return s.selectRows(*table, QStringLiteral("\"sync_status\" IN (?, ?)"),
                            {QStringLiteral("pending_sync"), QStringLiteral("local_only")});
    });
}
