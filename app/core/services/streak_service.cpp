/*
 * Maintains the daily streak row. recordPlaySession reads the row, merges today's local date into
 * the stored played dates and writes the recomputed current and longest streak, all within one
 * database transaction. computeCurrentStreak counts consecutive days backwards from today or
 * yesterday. Dates are compared as the zero-padded texts that dateString builds.
 */
#include "app/core/services/streak_service.h"

#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/db_session.h"
#include "app/core/utils/played_dates.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"

#include <QSet>

#include <algorithm>

StreakService::StreakService(std::shared_ptr<AppDatabase> db, std::shared_ptr<WallClock> clock)
    : db_(std::move(db)), clock_(std::move(clock))
{
}

QString StreakService::dateString(const QDate &date)
{
    // Padding month and day makes 7 March read "2025-03-07", matching the stored texts. The year
    // is not padded.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString StreakService::dateString(const QDateTime &moment) { return dateString(moment.toLocalTime().date()); }

QString StreakService::todayString() const { return dateString(clock_->now()); }

int StreakService::computeCurrentStreak(const QStringList &playedDates) const
{
    return computeCurrentStreak(playedDates, clock_->now().toLocalTime().date());
}

int StreakService::computeCurrentStreak(const QStringList &playedDates, const QDate &today)
{
    if (playedDates.isEmpty())
        return 0;
    const QSet<QString> played(playedDates.begin(), playedDates.end());
    // Calendar arithmetic on dates, so a daylight-saving change never skips or repeats a day.
    QDate day = today;
    // A streak still counts when today has no play yet but yesterday does. With today 03-07, the
    // played set {03-06, 03-05} gives 2, while {03-05} alone gives 0.
    if (!played.contains(dateString(day))) {
        day = day.addDays(-1);
        if (!played.contains(dateString(day)))
            return 0;
    }
    int count = 0;
    while (played.contains(dateString(day))) {
        ++count;
        day = day.addDays(-1);
    }
    return count;
}

QCoro::Task<void> StreakService::recordPlaySession()
{
    const QDateTime now = clock_->now();
    const QDate today = now.toLocalTime().date();
    const QString todayText = dateString(today);
    const DailyStreak *table = &db_->dailyStreak();
    // Date, time and text are computed once outside the transaction and captured by value, so the
    // stored row uses the moment the call was made.
    return db_->transaction([table, now, today, todayText](DbSession &s) {
        const DailyStreakData row = StreakDao::getOrCreate(s, *table);
        // A second play on the same local day writes nothing, leaving the counters and
        // lastModifiedLocal unchanged.
        if (row.lastPlayedDate == todayText)
            return;
        QStringList dates = PlayedDates::parse(row.playedDates);
        if (!dates.contains(todayText))
            dates << todayText;
        const int current = computeCurrentStreak(dates, today);
        DailyStreakCompanion changes;
        changes.currentStreak = qint64(current);
        // The longest streak only grows: a stored 5 and a current streak of 3 keep 5.
        changes.longestStreak = std::max<qint64>(row.longestStreak, current);
        changes.lastPlayedDate = std::optional<QString>(todayText);
        changes.playedDates = PlayedDates::encode(dates);
        changes.lastModifiedLocal = now;
        s.update(*table, changes.toColumns(), QStringLiteral("\"id\" = ?"), {row.id});
    });
}
