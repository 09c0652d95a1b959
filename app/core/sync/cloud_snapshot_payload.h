#pragma once

#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/zuno_level_progress_data.h"
#include "app/core/db/tables/zuno_progress_data.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>
#include <vector>

// The learner's progress as the server holds it (the snapshot, the login reply, a pupil's account snapshot),
// as row values: id -1, `lastModifiedLocal` the time of reading, no upload stamp. Only the fields the merge
// uses are meaningful.
struct CloudSnapshotPayload {
    std::optional<MathsProgressData> mathsProgress;
    std::optional<NinjaProgressData> ninjaProgress;
    std::optional<ZunoProgressData> zunoProgress;
    std::optional<DailyStreakData> dailyStreak;
    std::optional<std::vector<MatchHistoryData>> matchHistory;
    std::optional<std::vector<QuizAttempt>> quizAttempts;
    std::optional<std::vector<ZunoLevelProgressData>> zunoLevelProgress;

    // Reads a server object; `now` is the time of reading. A value of the wrong type, a list entry that is not
    // an object or a date text that does not parse throws FormatException.
    static CloudSnapshotPayload fromJson(const QJsonObject &json, const QDateTime &now);
};
