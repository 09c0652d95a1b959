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
    // "mathsToSync=true, ninjaToSync=false, ..." for the push log line.
    QString reasons() const;
    BulkSyncPayload toPayload() const;

    // A progress row waits for upload when it was never uploaded or changed after its last upload.
    static bool isPending(const QDateTime &lastModified, const std::optional<QDateTime> &lastSynced);
    // Reads the pending rows in the push order (creating the single rows that are missing, as the DAOs do).
    static PendingSync collect(DbSession &session, const AppDatabase &db);
    // Stamps what was pushed: the upload stamp of the pushed progress rows, "synced" for the pushed matches.
    // No other column changes. A progress row that changed or went after `pushed` was read stays pending.
    static void stamp(DbSession &session, const AppDatabase &db, const PendingSync &pushed, const QDateTime &stampTime);
};
