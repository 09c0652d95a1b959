#pragma once

#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

class AppDatabase;
class DbSession;

// The daily play streak in `daily_streak`, a single-row table.
class StreakDao {
public:
    explicit StreakDao(AppDatabase &db) : db_(db) {}
    const DailyStreak &dailyStreak() const;

    // The single row; inserted with every column at its default when the table is empty (atomically,
    // so two early callers make one row). More than one row is an error.
    QCoro::Task<DailyStreakData> getDailyStreak();
    // Sets exactly the present columns of the single row (created first if needed); the caller forms
    // the new values and the change stamp.
    QCoro::Task<void> updateDailyStreak(DailyStreakCompanion changes);
    // The single row, again after every change of the table; an error event while the table holds
    // no row or more than one.
    ValueStream<DailyStreakData> watchDailyStreak();

    // The same get-or-create as one job on the database thread (for transactions).
    static DailyStreakData getOrCreate(DbSession &session, const DailyStreak &table);

private:
    AppDatabase &db_;
};
