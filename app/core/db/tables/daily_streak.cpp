/*
 * Declares the daily_streak table, with seven columns in storage order and id as primary key, and
 * passes them to the Table base.
 */
#include "app/core/db/tables/daily_streak.h"

namespace {
// id is the AUTOINCREMENT row number, and every other column is nullable or has a SQL default. So
// requiredOnInsert stays empty, and an insert may name no column at all.
std::vector<ColumnDef> dailyStreakColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("INTEGER"), .autoIncrement = true},
        ColumnDef{.name = QStringLiteral("current_streak"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("longest_streak"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("last_played_date"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("played_dates"), .sqlType = QStringLiteral("TEXT"), .sqlDefault = QStringLiteral("'[]'")},
        ColumnDef{.name = QStringLiteral("last_modified_local"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_synced_local"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

// An empty alias leaves the descriptor named daily_streak.
DailyStreak::DailyStreak(const QString &alias)
    : Table(QStringLiteral("daily_streak"), alias, dailyStreakColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{})
{
}
