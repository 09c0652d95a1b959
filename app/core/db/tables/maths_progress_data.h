/*
 * Holds one full maths_progress row as read back. fields() pairs each member with its column, so
 * the shared record helpers can compare it, print it and convert it to JSON or a ColumnMap.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `maths_progress`: the single row of maths-challenge totals.
struct MathsProgressData {
    // The row number, which the engine assigns on insert.
    qint64 id = 0;
    // Counters start at 0, both here and in the column defaults.
    qint64 totalXp = 0;
    qint64 highestStreak = 0;
    qint64 gamesPlayed = 0;
    // A dateTime column, so it is stored as INTEGER seconds. The nullable last_synced_local below
    // is why that member is optional.
    QDateTime lastModifiedLocal{};
    std::optional<QDateTime> lastSyncedLocal{};

    static constexpr const char *className = "MathsProgressData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &MathsProgressData::id),
                          field("totalXp", "total_xp", &MathsProgressData::totalXp),
                          field("highestStreak", "highest_streak", &MathsProgressData::highestStreak),
                          field("gamesPlayed", "games_played", &MathsProgressData::gamesPlayed),
                          field("lastModifiedLocal", "last_modified_local", &MathsProgressData::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &MathsProgressData::lastSyncedLocal)};
    }

    bool operator==(const MathsProgressData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
