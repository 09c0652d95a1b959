/*
 * Holds a partial daily_streak row for inserts and updates, with each ColumnValue member standing
 * for one column. fields() ties member, field name and column name together, so the shared record
 * helpers can compare it, print it and turn it into a ColumnMap. toColumns produces the ColumnMap
 * shape that TableInfo's write checks take.
 */
#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/daily_streak_data.h"

// A partial `daily_streak` row: each field absent or present; a write sets exactly the present columns.
struct DailyStreakCompanion {
    using RowType = DailyStreakData;

    ColumnValue<qint64> id{};
    ColumnValue<qint64> currentStreak{};
    ColumnValue<qint64> longestStreak{};
    // The inner optional lets a present field carry NULL for the nullable last_played_date column.
    ColumnValue<std::optional<QString>> lastPlayedDate{};
    ColumnValue<QString> playedDates{};
    // Not optional because last_modified_local is NOT NULL; when it is absent on insert, its SQL
    // default fills it.
    ColumnValue<QDateTime> lastModifiedLocal{};
    ColumnValue<std::optional<QDateTime>> lastSyncedLocal{};

    static constexpr const char *className = "DailyStreakCompanion";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &DailyStreakCompanion::id),
                          field("currentStreak", "current_streak", &DailyStreakCompanion::currentStreak),
                          field("longestStreak", "longest_streak", &DailyStreakCompanion::longestStreak),
                          field("lastPlayedDate", "last_played_date", &DailyStreakCompanion::lastPlayedDate),
                          field("playedDates", "played_dates", &DailyStreakCompanion::playedDates),
                          field("lastModifiedLocal", "last_modified_local", &DailyStreakCompanion::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &DailyStreakCompanion::lastSyncedLocal)};
    }

    bool operator==(const DailyStreakCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
