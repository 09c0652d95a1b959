/*
 * Holds one full `zuno_level_progress` row, with fields() naming each member and its column for
 * the shared helpers behind ==, toJson, toString and toColumns.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `zuno_level_progress`: one row per block-coding level that has earned stars.
struct ZunoLevelProgressData {
    // Both counts are 0 in a default-built struct; levelId is the table's key column.
    qint64 levelId = 0;
    qint64 starsEarned = 0;
    // Not optional because last_modified_local is not nullable and defaults to sqlNowDefault in
    // the table; a default-built struct holds an invalid QDateTime here.
    QDateTime lastModifiedLocal{};
    std::optional<QDateTime> lastSyncedLocal{};

    static constexpr const char *className = "ZunoLevelProgressData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("levelId", "level_id", &ZunoLevelProgressData::levelId),
                          field("starsEarned", "stars_earned", &ZunoLevelProgressData::starsEarned),
                          field("lastModifiedLocal", "last_modified_local", &ZunoLevelProgressData::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &ZunoLevelProgressData::lastSyncedLocal)};
    }

    bool operator==(const ZunoLevelProgressData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
