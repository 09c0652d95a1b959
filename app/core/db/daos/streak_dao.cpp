/*
 * Forwards every call to SingleRowAccess for the daily streak table, with "StreakDao" as the name
 * in its error texts.
 */
#include "app/core/db/daos/streak_dao.h"

#include "app/core/db/daos/single_row_access.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"

namespace {
using StreakAccess = SingleRowAccess<DailyStreak>;
constexpr const char *kStreakOwner = "StreakDao";
} // namespace

const DailyStreak &StreakDao::dailyStreak() const { return db_.dailyStreak(); }

DailyStreakData StreakDao::getOrCreate(DbSession &session, const DailyStreak &table) { return StreakAccess::getOrCreate(session, table, kStreakOwner); }

QCoro::Task<DailyStreakData> StreakDao::getDailyStreak() { return StreakAccess::get(db_, db_.dailyStreak(), kStreakOwner); }

QCoro::Task<void> StreakDao::updateDailyStreak(DailyStreakCompanion changes)
{
    // Even an empty companion creates the row when the table is empty, since getOrCreate runs
    // before the columns are checked.
    return StreakAccess::update(db_, db_.dailyStreak(), kStreakOwner, changes.toColumns());
}

ValueStream<DailyStreakData> StreakDao::watchDailyStreak() { return StreakAccess::watch(db_, db_.dailyStreak(), kStreakOwner); }
