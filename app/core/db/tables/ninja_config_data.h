/*
 * Holds one full ninja_config_table row as read back: an id, ten REAL tuning values held as
 * doubles, and an optional sync time. fields() pairs each member with its column name, so the
 * shared record helpers can compare it, print it and convert it to JSON or a ColumnMap.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `ninja_config_table`: the single row (id 1) of Raduza Dired tuning values from the backend.
struct NinjaConfigData {
    // The table gives id a client default of 1, so an insert that omits it writes id 1.
    qint64 id = 0;
    // These 0.0 values only initialise the struct. The table's own defaults are the SQL defaults
    // in ninja_config_table, which an insert without these columns receives.
    double spawnRateEasy = 0.0;
    double spawnRateMedium = 0.0;
    double spawnRateHard = 0.0;
    double spawnRateScaleDivider = 0.0;
    double minSpawnRate = 0.0;
    double fallTimeEasy = 0.0;
    double fallTimeMedium = 0.0;
    double fallTimeHard = 0.0;
    double fallTimeScaleDivider = 0.0;
    double minFallTime = 0.0;
    // Optional because last_synced_at is a nullable dateTime column; nullopt stands for SQL NULL.
    std::optional<QDateTime> lastSyncedAt{};

    static constexpr const char *className = "NinjaConfigData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &NinjaConfigData::id),
                          field("spawnRateEasy", "spawn_rate_easy", &NinjaConfigData::spawnRateEasy),
                          field("spawnRateMedium", "spawn_rate_medium", &NinjaConfigData::spawnRateMedium),
                          field("spawnRateHard", "spawn_rate_hard", &NinjaConfigData::spawnRateHard),
                          field("spawnRateScaleDivider", "spawn_rate_scale_divider", &NinjaConfigData::spawnRateScaleDivider),
                          field("minSpawnRate", "min_spawn_rate", &NinjaConfigData::minSpawnRate),
                          field("fallTimeEasy", "fall_time_easy", &NinjaConfigData::fallTimeEasy),
                          field("fallTimeMedium", "fall_time_medium", &NinjaConfigData::fallTimeMedium),
                          field("fallTimeHard", "fall_time_hard", &NinjaConfigData::fallTimeHard),
                          field("fallTimeScaleDivider", "fall_time_scale_divider", &NinjaConfigData::fallTimeScaleDivider),
                          field("minFallTime", "min_fall_time", &NinjaConfigData::minFallTime),
                          field("lastSyncedAt", "last_synced_at", &NinjaConfigData::lastSyncedAt)};
    }

    bool operator==(const NinjaConfigData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
