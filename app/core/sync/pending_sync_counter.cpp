#include "app/core/sync/pending_sync_counter.h"

#include "app/core/db/app_database.h"
#include "app/core/db/db_session.h"
#include "app/core/sync/pending_sync.h"

QCoro::Task<qint64> PendingSyncCounter::count()
{
    // Not a coroutine: the whole count is one job on the database thread.
    const AppDatabase *db = &db_;
    return db_.run([db](DbSession &s) { return PendingSync::collect(s, *db).size(); });
}
