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

#include <algorithm>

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

namespace {

// The upload stamp of one pushed row. A row read back exactly as it was pushed has not changed since: stamped at
// the push's time or its own change stamp, whichever is later, it stops counting as unsent. A row that changed
// meanwhile (stored times are whole seconds, so within the same second too) gets the earlier stamp and goes with
// the next push.
template <typename Row>
SqlValue pushedRowStamp(const std::optional<Row> &current, const Row &pushed, const QDateTime &stampTime)
{
    if (current && *current == pushed)
        return SqlValue(std::max(dateTimeToSeconds(stampTime), dateTimeToSeconds(pushed.lastModifiedLocal)));
    return SqlValue(dateTimeToSeconds(PendingSync::uploadStamp(stampTime)));
}

ColumnMap syncedAt(SqlValue stamp) { return ColumnMap{{QStringLiteral("last_synced_local"), std::move(stamp)}}; }

} // namespace

void PendingSync::stamp(DbSession &s, const AppDatabase &db, const PendingSync &pushed, const QDateTime &stampTime)
{
    const QString byId = QStringLiteral("\"id\" = ?");
    if (pushed.maths) {
        const auto current = s.selectFirst(db.mathsProgress(), byId, {pushed.maths->id});
        s.update(db.mathsProgress(), syncedAt(pushedRowStamp(current, *pushed.maths, stampTime)), byId, {pushed.maths->id});
    }
    if (pushed.ninja) {
        const auto current = s.selectFirst(db.ninjaProgress(), byId, {pushed.ninja->id});
        s.update(db.ninjaProgress(), syncedAt(pushedRowStamp(current, *pushed.ninja, stampTime)), byId, {pushed.ninja->id});
    }
    if (pushed.zuno)
        s.update(db.zunoProgress(), syncedAt(pushedRowStamp(s.selectFirst(db.zunoProgress()), *pushed.zuno, stampTime)));
    const QString byLevel = QStringLiteral("\"level_id\" = ?");
    for (const auto &level : pushed.zunoLevels) {
        const auto current = s.selectFirst(db.zunoLevelProgress(), byLevel, {level.levelId});
        s.update(db.zunoLevelProgress(), syncedAt(pushedRowStamp(current, level, stampTime)), byLevel, {level.levelId});
    }
    if (pushed.streak)
        s.update(db.dailyStreak(), syncedAt(pushedRowStamp(s.selectFirst(db.dailyStreak()), *pushed.streak, stampTime)));
    const ColumnMap matchSynced{{QStringLiteral("sync_status"), QStringLiteral("synced")}};
    for (const auto &match : pushed.matches)
        s.update(db.matchHistory(), matchSynced, byId, {match.id});
}

QDateTime PendingSync::uploadStamp(const QDateTime &time)
{
    return dateTimeFromSeconds(dateTimeToSeconds(time) - 1);
}
