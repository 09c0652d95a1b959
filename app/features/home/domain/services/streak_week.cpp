/*
 * Builds the seven-day row from the Monday of now's local week, labelled Mo to Su.
 */
#include "app/features/home/domain/services/streak_week.h"

#include "app/core/services/streak_service.h"

#include <QSet>

QList<StreakWeekDay> streakWeek(const QDateTime &now, const QStringList &playedDates)
{
    static const QStringList labels{QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
                                    QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su")};
    const QSet<QString> played(playedDates.begin(), playedDates.end());
    const QDate today = now.toLocalTime().date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday; a Thursday (4) steps back 3 days.
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    QList<StreakWeekDay> week;
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        StreakWeekDay item;
        item.label = labels.at(i);
        item.dayNumber = QString::number(day.day());
        item.isToday = day == today;
        // Today is never marked played, even when its date is in the list. Matching uses
        // StreakService's date string, so playedDates must be in that format to count.
        item.played = !item.isToday && played.contains(StreakService::dateString(day));
        item.isFuture = day > today;
        week << item;
    }
    return week;
}
