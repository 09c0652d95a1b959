#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One weekday of the streak card's row.
struct StreakWeekDay {
    QString label;     // "Mo" … "Su"
    QString dayNumber; // day of the month
    bool played = false;
    bool isToday = false;
    bool isFuture = false;
    bool operator==(const StreakWeekDay &) const = default;
};

// The current week, Monday to Sunday, as calendar dates of `now`'s local date (so a day with a clock change
// is still one day), each marked played, today or future against `playedDates`.
QList<StreakWeekDay> streakWeek(const QDateTime &now, const QStringList &playedDates);
