#include "app/core/db/daos/streak_dao.h"

#include "app/core/db/daos/single_row_access.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"

namespace {
using Access = SingleRowAccess<DailyStreak>;
constexpr const char *owner = "StreakDao";
} // namespace

const DailyStreak &StreakDao::dailyStreak() const { return db_.dailyStreak(); }

DailyStreakData StreakDao::getOrCreate(DbSession &session, const DailyStreak &table) { return Access::getOrCreate(session, table, owner); }

QCoro::Task<DailyStreakData> StreakDao::getDailyStreak() { return Access::get(db_, db_.dailyStreak(), owner); }

QCoro::Task<void> StreakDao::updateDailyStreak(DailyStreakCompanion changes)
{
    return Access::update(db_, db_.dailyStreak(), owner, changes.toColumns());
}

ValueStream<DailyStreakData> StreakDao::watchDailyStreak() { return Access::watch(db_, db_.dailyStreak(), owner); }
