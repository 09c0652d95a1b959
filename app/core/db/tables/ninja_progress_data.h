/*
 * Holds one full `ninja_progress` row as plain members, with fields() pairing each one with its
 * C++ name and column name for the shared helpers behind ==, toJson, toString and toColumns.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `ninja_progress`: the single row of Raduza Dired totals.
struct NinjaProgressData {
    qint64 id = 0;
    qint64 totalXp = 0;
    qint64 highestStreak = 0;
    // updatedAt and lastModifiedLocal are not optional, matching columns not marked nullable; in a
    // default-built struct they hold an invalid QDateTime, not a null.
    QDateTime updatedAt{};
    QDateTime lastModifiedLocal{};
    // The only optional member, mirroring last_synced_local, the one nullable column; nullopt
    // means the column holds no time.
    std::optional<QDateTime> lastSyncedLocal{};

    static constexpr const char *className = "NinjaProgressData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &NinjaProgressData::id),
                          field("totalXp", "total_xp", &NinjaProgressData::totalXp),
                          field("highestStreak", "highest_streak", &NinjaProgressData::highestStreak),
                          field("updatedAt", "updated_at", &NinjaProgressData::updatedAt),
                          field("lastModifiedLocal", "last_modified_local", &NinjaProgressData::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &NinjaProgressData::lastSyncedLocal)};
    }

    bool operator==(const NinjaProgressData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
