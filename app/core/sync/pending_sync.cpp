#include "app/core/sync/pending_sync.h"

#include "app/core/db/app_database.h"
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

// Whether a row holds anything beyond the values a fresh row gets (the tables' column defaults).
bool pendingSyncHoldsProgress(const MathsProgressData &row)
{
    return row.totalXp != 0 || row.highestStreak != 0 || row.gamesPlayed != 0;
}
bool pendingSyncHoldsProgress(const NinjaProgressData &row) { return row.totalXp != 0 || row.highestStreak != 0; }
bool pendingSyncHoldsProgress(const ZunoProgressData &row) { return row.highestUnlockedSection > 1; }
bool pendingSyncHoldsProgress(const ZunoLevelProgressData &row) { return row.starsEarned != 0; }
bool pendingSyncHoldsProgress(const DailyStreakData &row)
{
    const QString dates = row.playedDates.trimmed();
    return row.currentStreak != 0 || row.longestStreak != 0 || row.lastPlayedDate.has_value()
        || (!dates.isEmpty() && dates != QStringLiteral("[]"));
}

template <typename Row>
bool pendingSyncUnsent(const Row &row)
{
    if (!row.lastSyncedLocal)
        return pendingSyncHoldsProgress(row);
    return dateTimeToSeconds(row.lastModifiedLocal) > dateTimeToSeconds(*row.lastSyncedLocal);
}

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

qint64 PendingSync::size() const
{
    const auto one = [](bool present) { return present ? qint64(1) : qint64(0); };
    return one(maths.has_value()) + one(ninja.has_value()) + one(zuno.has_value()) + qint64(zunoLevels.size())
        + one(streak.has_value()) + qint64(quizzes.size()) + qint64(matches.size());
}

BulkSyncPayload PendingSync::toPayload() const
{
    return BulkSyncPayload{maths, ninja, zuno, streak, zunoLevels, matches};
}

bool PendingSync::isPending(const MathsProgressData &row) { return pendingSyncUnsent(row); }
bool PendingSync::isPending(const NinjaProgressData &row) { return pendingSyncUnsent(row); }
bool PendingSync::isPending(const ZunoProgressData &row) { return pendingSyncUnsent(row); }
bool PendingSync::isPending(const ZunoLevelProgressData &row) { return pendingSyncUnsent(row); }
bool PendingSync::isPending(const DailyStreakData &row) { return pendingSyncUnsent(row); }

PendingSync PendingSync::collect(DbSession &s, const AppDatabase &db)
{
    PendingSync pending;
    // A missing single row is a fresh one: it holds nothing to send.
    auto firstIfPending = [&s](const auto &table) {
        auto row = s.selectFirst(table);
        if (row && !PendingSync::isPending(*row))
            row.reset();
        return row;
    };
    pending.maths = firstIfPending(db.mathsProgress());
    pending.ninja = firstIfPending(db.ninjaProgress());
    pending.zuno = firstIfPending(db.zunoProgress());
    for (auto &level : s.selectRows(db.zunoLevelProgress()))
        if (isPending(level))
            pending.zunoLevels.push_back(std::move(level));
    pending.streak = firstIfPending(db.dailyStreak());
    pending.quizzes = s.selectRows(db.quizAttempts(), QStringLiteral("\"sync_status\" = ?"),
                                   {QStringLiteral("completed_pending_sync")});
    pending.matches = s.selectRows(db.matchHistory(), QStringLiteral("\"sync_status\" IN (?, ?)"),
                                   {QStringLiteral("pending_sync"), QStringLiteral("local_only")});
    return pending;
}

namespace {

// The upload stamp of one pushed row, or none when the row went meanwhile. A row read back exactly as it was pushed
// has not changed since: stamped at the push's time or its own change stamp, whichever is later, it reads as
// uploaded (and the database moves the change stamp of any later write past that stamp). A row that changed
// meanwhile is stamped just below both its change stamp and the push's time, whatever the clock did, so it goes
// with the next push.
template <typename Row>
std::optional<SqlValue> pushedRowStamp(const std::optional<Row> &current, const Row &pushed, const QDateTime &stampTime)
{
    if (!current)
        return std::nullopt;
    const qint64 pushedAt = dateTimeToSeconds(stampTime);
    if (*current == pushed)
        return SqlValue(std::max(pushedAt, dateTimeToSeconds(pushed.lastModifiedLocal)));
    return SqlValue(std::min(pushedAt, dateTimeToSeconds(current->lastModifiedLocal)) - 1);
}

// Writes the stamp of one pushed row (`where` selects the rows it stands for).
template <typename TableType, typename Row>
void stampPushedRow(DbSession &s, const TableType &table, const Row &pushed, const QDateTime &stampTime,
                    const QString &where = {}, const std::vector<SqlValue> &args = {})
{
    const auto stamp = pushedRowStamp(s.selectFirst(table, where, args), pushed, stampTime);
    if (!stamp)
        return;
    s.update(table, ColumnMap{{QStringLiteral("last_synced_local"), *stamp}}, where, args);
}

} // namespace

void PendingSync::stamp(DbSession &s, const AppDatabase &db, const PendingSync &pushed, const QDateTime &stampTime)
{
    const QString byId = QStringLiteral("\"id\" = ?");
    if (pushed.maths)
        stampPushedRow(s, db.mathsProgress(), *pushed.maths, stampTime, byId, {pushed.maths->id});
    if (pushed.ninja)
        stampPushedRow(s, db.ninjaProgress(), *pushed.ninja, stampTime, byId, {pushed.ninja->id});
    if (pushed.zuno)
        stampPushedRow(s, db.zunoProgress(), *pushed.zuno, stampTime);
    const QString byLevel = QStringLiteral("\"level_id\" = ?");
    for (const auto &level : pushed.zunoLevels)
        stampPushedRow(s, db.zunoLevelProgress(), level, stampTime, byLevel, {level.levelId});
    if (pushed.streak)
        stampPushedRow(s, db.dailyStreak(), *pushed.streak, stampTime);
    const ColumnMap matchSynced{{QStringLiteral("sync_status"), QStringLiteral("synced")}};
    for (const auto &match : pushed.matches)
        s.update(db.matchHistory(), matchSynced, byId, {match.id});
}
