#include "app/core/sync/pending_sync_counter.h"

#include "app/core/db/app_database.h"
#include "app/core/db/db_session.h"
#include "app/core/db/sql_value.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/quiz_attempts.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_progress.h"

QCoro::Task<qint64> PendingSyncCounter::count(QDateTime since)
{
    // Not a coroutine: the whole count is one job on the database thread.
    const AppDatabase *db = &db_;
    const qint64 sinceSeconds = dateTimeToSeconds(since);
    return db_.run([db, sinceSeconds](DbSession &s) {
        qint64 total = 0;
        auto countRow = [&](const QDateTime &modified, const std::optional<QDateTime> &synced) {
            const qint64 reference = synced ? dateTimeToSeconds(*synced) : sinceSeconds;
            if (dateTimeToSeconds(modified) > reference)
                ++total;
        };
        auto countRows = [&](const auto &rows) {
            for (const auto &row : rows)
                countRow(row.lastModifiedLocal, row.lastSyncedLocal);
        };
        countRows(s.selectRows(db->mathsProgress()));
        countRows(s.selectRows(db->ninjaProgress()));
        countRows(s.selectRows(db->zunoProgress()));
        countRows(s.selectRows(db->zunoLevelProgress()));
        countRows(s.selectRows(db->dailyStreak()));
        total += static_cast<qint64>(
            s.selectRows(db->quizAttempts(), QStringLiteral("\"sync_status\" = ?"), {QStringLiteral("completed_pending_sync")}).size());
        total += static_cast<qint64>(s.selectRows(db->matchHistory(), QStringLiteral("\"sync_status\" IN (?, ?)"),
                                                  {QStringLiteral("pending_sync"), QStringLiteral("local_only")})
                                         .size());
        return total;
    });
}
