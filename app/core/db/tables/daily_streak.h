#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"

// The table `daily_streak`: the single row of the daily play streak.
class DailyStreak : public Table<DailyStreakData, DailyStreakCompanion> {
public:
    explicit DailyStreak(const QString &alias = {});
    DailyStreak createAlias(const QString &alias) const { return DailyStreak(alias); }
};
