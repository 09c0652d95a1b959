#pragma once

#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/zuno_level_progress_data.h"
#include "app/core/db/tables/zuno_progress_data.h"

#include <QJsonObject>

#include <optional>
#include <vector>

// The body of the bulk upload: the pending progress rows and the new matches. Quiz attempts never travel
// here (the offline quiz replay sends them).
struct BulkSyncPayload {
    std::optional<MathsProgressData> mathsProgress;
    std::optional<NinjaProgressData> ninjaProgress;
    std::optional<ZunoProgressData> zunoProgress;
    std::optional<DailyStreakData> dailyStreak;
    std::vector<ZunoLevelProgressData> zunoLevelProgress;
    std::vector<MatchHistoryData> newMatchHistory;

    // One object whose keys appear only when there is data for them. A `played_dates` text that is not a
    // JSON array of texts throws FormatException.
    QJsonObject toJson() const;
};
