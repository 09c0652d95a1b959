#pragma once

#include "app/core/db/app_database.h"
#include "app/core/utils/wall_clock.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

// The daily streak: the consecutive local calendar days on which the learner finished something. Every game
// calls recordPlaySession when a run, match, level or quiz ends; screens compute the streak they show from
// the played dates with computeCurrentStreak.
class StreakService {
public:
    StreakService(std::shared_ptr<AppDatabase> db, std::shared_ptr<WallClock> clock);

    // Adds today to the played dates and recomputes the counters; only the first call of a local date writes.
    // Read, change and write are one transaction, so a merge landing meanwhile is not overwritten. A stored
    // played-dates text that is not a JSON array of texts fails the call and changes nothing.
    QCoro::Task<void> recordPlaySession();

    // The current streak of `playedDates` as of today's local date.
    int computeCurrentStreak(const QStringList &playedDates) const;
    static int computeCurrentStreak(const QStringList &playedDates, const QDate &today);

    // "2025-03-07": the local date of `moment`.
    static QString dateString(const QDateTime &moment);
    static QString dateString(const QDate &date);
    QString todayString() const;

private:
    std::shared_ptr<AppDatabase> db_;
    std::shared_ptr<WallClock> clock_;
};
