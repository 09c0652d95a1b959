#include "app/core/sync/pending_sync.h"

#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/zuno_dao.h"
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

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

bool PendingSync::empty() const
{
    return !maths && !ninja && !zuno && zunoLevels.empty() && !streak && quizzes.empty() && matches.empty();
}

QString PendingSync::reasons() const
{
    return QStringLiteral("mathsToSync=%1, ninjaToSync=%2, zunoToSync=%3, zunoLevelsToSync=%4, streakToSync=%5, "
                          "pendingQuizzes=%6, pendingMatches=%7")
        .arg(flag(maths.has_value()), flag(ninja.has_value()), flag(zuno.has_value()), flag(!zunoLevels.empty()),
             flag(streak.has_value()), flag(!quizzes.empty()), flag(!matches.empty()));
}

BulkSyncPayload PendingSync::toPayload() const
{
    return BulkSyncPayload{maths, ninja, zuno, streak, zunoLevels, matches};
}

bool PendingSync::isPending(const QDateTime &lastModified, const std::optional<QDateTime> &lastSynced)
{
    return !lastSynced || dateTimeToSeconds(lastModified) > dateTimeToSeconds(*lastSynced);
}

PendingSync PendingSync::collect(DbSession &s, const AppDatabase &db)
{
    PendingSync pending;
    auto keepIfPending = [](auto row) -> std::optional<decltype(row)> {
        if (PendingSync::isPending(row.lastModifiedLocal, row.lastSyncedLocal))
            return row;
        return std::nullopt;
    };
    pending.maths = keepIfPending(MathsDao::getOrCreate(s, db.mathsProgress()));
    pending.ninja = keepIfPending(NinjaDao::getOrCreate(s, db.ninjaProgress()));
    pending.zuno = keepIfPending(ZunoDao::getOrCreate(s, db.zunoProgress()));
    for (auto &level : s.selectRows(db.zunoLevelProgress()))
        if (isPending(level.lastModifiedLocal, level.lastSyncedLocal))
            pending.zunoLevels.push_back(std::move(level));
    if (auto streak = s.selectFirst(db.dailyStreak()))
        pending.streak = keepIfPending(*streak);
    pending.quizzes = s.selectRows(db.quizAttempts(), QStringLiteral("\"sync_status\" = ?"),
                                   {QStringLiteral("completed_pending_sync")});
    pending.matches = s.selectRows(db.matchHistory(), QStringLiteral("\"sync_status\" IN (?, ?)"),
                                   {QStringLiteral("pending_sync"), QStringLiteral("local_only")});
    return pending;
}

void PendingSync::stamp(DbSession &s, const AppDatabase &db, const PendingSync &pushed, const QDateTime &stampTime)
{
    const SqlValue stampValue = dateTimeToSeconds(uploadStamp(stampTime));
    const ColumnMap synced{{QStringLiteral("last_synced_local"), stampValue}};
    if (pushed.maths)
        s.update(db.mathsProgress(), synced, QStringLiteral("\"id\" = ?"), {pushed.maths->id});
    if (pushed.ninja)
        s.update(db.ninjaProgress(), synced, QStringLiteral("\"id\" = ?"), {pushed.ninja->id});
    if (pushed.zuno)
        s.update(db.zunoProgress(), synced);
    for (const auto &level : pushed.zunoLevels)
        s.update(db.zunoLevelProgress(), synced, QStringLiteral("\"level_id\" = ?"), {level.levelId});
    if (pushed.streak)
        s.update(db.dailyStreak(), synced);
    const ColumnMap matchSynced{{QStringLiteral("sync_status"), QStringLiteral("synced")}};
    for (const auto &match : pushed.matches)
        s.update(db.matchHistory(), matchSynced, QStringLiteral("\"id\" = ?"), {match.id});
}

QDateTime PendingSync::uploadStamp(const QDateTime &time)
{
    return dateTimeFromSeconds(dateTimeToSeconds(time) - 1);
}
