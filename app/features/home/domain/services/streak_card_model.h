#pragma once

#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/providers/async_value.h"
#include "app/features/home/domain/services/streak_week.h"

// What the streak card shows for the row as it is now: the streak computed from the played dates (never the
// stored counter) and the week. Played dates that cannot be read count as none, with a warning.
struct StreakCardModel {
    int streak = 0;
    QList<StreakWeekDay> week;
    bool operator==(const StreakCardModel &) const = default;
};

StreakCardModel streakCardModel(const AsyncValue<DailyStreakData> &row, const QDateTime &now);
