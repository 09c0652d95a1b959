#pragma once

#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/zuno_level_progress_data.h"
#include "app/core/db/tables/zuno_progress_data.h"
#include "app/core/sync/bulk_sync_payload.h"

#include <QDateTime>

#include <optional>
#include <vector>

class AppDatabase;
class DbSession;

// What a push finds waiting for upload, read on the database thread.
struct PendingSync {
    std::optional<MathsProgressData> maths;
    std::optional<NinjaProgressData> ninja;
    std::optional<ZunoProgressData> zuno;
    std::vector<ZunoLevelProgressData> zunoLevels;
    std::optional<DailyStreakData> streak;
    std::vector<QuizAttempt> quizzes;
    std::vector<MatchHistoryData> matches;

    bool empty() const;
    // The rows and items a push of this would carry, quiz attempts included.
    qint64 size() const;
    // "mathsToSync=true, ninjaToSync=false, ..." for the push log line.
    QString reasons() const;
    BulkSyncPayload toPayload() const;

    // Whether the next push carries a progress row: it changed after its last upload, or it was never uploaded and
    // holds more than a fresh row's defaults (what the back end sent is stamped as uploaded when it is merged, so a
    // never-uploaded row holding progress was earned here). The sign-out's count asks the same, so what is counted
    // is exactly what a push would send, whatever the clock did.
    static bool isPending(const MathsProgressData &row);
    static bool isPending(const NinjaProgressData &row);
    static bool isPending(const ZunoProgressData &row);
    static bool isPending(const ZunoLevelProgressData &row);
    static bool isPending(const DailyStreakData &row);
    // Reads the pending rows in the push order (the first row of each single-row table); writes nothing.
    static PendingSync collect(DbSession &session, const AppDatabase &db);
    // Stamps what was pushed: the upload stamp of the pushed progress rows, "synced" for the pushed matches.
    // No other column changes. A progress row that changed or went after `pushed` was read stays pending.
    static void stamp(DbSession &session, const AppDatabase &db, const PendingSync &pushed, const QDateTime &stampTime);
};
