/*
 * Holds one full daily_streak row as read back, with a plain field per column. fields() lists each
 * field with its column name, so the shared record helpers can compare it, print it and turn it
 * into JSON or a ColumnMap.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `daily_streak`: the single row of the daily play streak.
struct DailyStreakData {
    qint64 id = 0;
    qint64 currentStreak = 0;
    qint64 longestStreak = 0;
    // Optional because last_played_date is nullable; nullopt stands for SQL NULL.
    std::optional<QString> lastPlayedDate{};
    QString playedDates{};
    // The column is declared dateTime, so it is stored as INTEGER seconds. lastSyncedLocal below
    // is the same but nullable, hence optional.
    QDateTime lastModifiedLocal{};
    std::optional<QDateTime> lastSyncedLocal{};

    static constexpr const char *className = "DailyStreakData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &DailyStreakData::id),
                          field("currentStreak", "current_streak", &DailyStreakData::currentStreak),
                          field("longestStreak", "longest_streak", &DailyStreakData::longestStreak),
                          field("lastPlayedDate", "last_played_date", &DailyStreakData::lastPlayedDate),
                          field("playedDates", "played_dates", &DailyStreakData::playedDates),
                          field("lastModifiedLocal", "last_modified_local", &DailyStreakData::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &DailyStreakData::lastSyncedLocal)};
    }

    bool operator==(const DailyStreakData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
