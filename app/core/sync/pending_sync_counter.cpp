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

namespace {
// Whether a row holds anything beyond the values a fresh row gets (the tables' column defaults).
bool pendingSyncCounterHoldsProgress(const MathsProgressData &row)
{
    return row.totalXp != 0 || row.highestStreak != 0 || row.gamesPlayed != 0;
}
bool pendingSyncCounterHoldsProgress(const NinjaProgressData &row) { return row.totalXp != 0 || row.highestStreak != 0; }
bool pendingSyncCounterHoldsProgress(const ZunoProgressData &row) { return row.highestUnlockedSection > 1; }
bool pendingSyncCounterHoldsProgress(const ZunoLevelProgressData &row) { return row.starsEarned != 0; }
bool pendingSyncCounterHoldsProgress(const DailyStreakData &row)
{
    const QString dates = row.playedDates.trimmed();
    return row.currentStreak != 0 || row.longestStreak != 0 || row.lastPlayedDate.has_value()
        || (!dates.isEmpty() && dates != QStringLiteral("[]"));
}
} // namespace

QCoro::Task<qint64> PendingSyncCounter::count(std::optional<QDateTime> since)
{
    // Not a coroutine: the whole count is one job on the database thread.
    const AppDatabase *db = &db_;
    const std::optional<qint64> sinceSeconds = since ? std::optional<qint64>(dateTimeToSeconds(*since)) : std::nullopt;
    return db_.run([db, sinceSeconds](DbSession &s) {
        qint64 total = 0;
        auto countRows = [&](const auto &rows) {
            for (const auto &row : rows) {
                if (row.lastSyncedLocal) {
                    if (dateTimeToSeconds(row.lastModifiedLocal) > dateTimeToSeconds(*row.lastSyncedLocal))
                        ++total;
                } else if (sinceSeconds) {
                    if (dateTimeToSeconds(row.lastModifiedLocal) > *sinceSeconds)
                        ++total;
                } else if (pendingSyncCounterHoldsProgress(row)) {
                    ++total;
                }
            }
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
