/*
 * Holds a partial write to the `ninja_config_table` row: twelve ColumnValue members, one per
 * column, each absent or present, with lastSyncedAt also able to be present as null. fields()
 * pairs each member with its C++ name and its snake_case column name, in declaration order, and
 * the shared helpers behind ==, toString and toColumns receive the whole struct. RowType names
 * NinjaConfigData as the full row this companion writes into.
 */
#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/ninja_config_data.h"

// A partial `ninja_config_table` row: each field absent or present; a write sets exactly the present columns.
struct NinjaConfigTableCompanion {
    using RowType = NinjaConfigData;

    ColumnValue<qint64> id{};
    // Ten double columns follow in two groups of five, spawn rate and fall time, each holding
    // easy, medium, hard, a scale divider and a minimum; each one is written only when present.
    ColumnValue<double> spawnRateEasy{};
    ColumnValue<double> spawnRateMedium{};
    ColumnValue<double> spawnRateHard{};
    ColumnValue<double> spawnRateScaleDivider{};
    ColumnValue<double> minSpawnRate{};
    ColumnValue<double> fallTimeEasy{};
    ColumnValue<double> fallTimeMedium{};
    ColumnValue<double> fallTimeHard{};
    ColumnValue<double> fallTimeScaleDivider{};
    ColumnValue<double> minFallTime{};
    // The optional inside ColumnValue gives three states: absent leaves the column alone, present
    // nullopt writes NULL, and a present value writes that time.
    ColumnValue<std::optional<QDateTime>> lastSyncedAt{};

    static constexpr const char *className = "NinjaConfigTableCompanion";
    // The third argument of each entry is the member pointer; a member added to the struct but not
    // listed here has no column name in this tuple.
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &NinjaConfigTableCompanion::id),
                          field("spawnRateEasy", "spawn_rate_easy", &NinjaConfigTableCompanion::spawnRateEasy),
                          field("spawnRateMedium", "spawn_rate_medium", &NinjaConfigTableCompanion::spawnRateMedium),
                          field("spawnRateHard", "spawn_rate_hard", &NinjaConfigTableCompanion::spawnRateHard),
                          field("spawnRateScaleDivider", "spawn_rate_scale_divider", &NinjaConfigTableCompanion::spawnRateScaleDivider),
                          field("minSpawnRate", "min_spawn_rate", &NinjaConfigTableCompanion::minSpawnRate),
                          field("fallTimeEasy", "fall_time_easy", &NinjaConfigTableCompanion::fallTimeEasy),
                          field("fallTimeMedium", "fall_time_medium", &NinjaConfigTableCompanion::fallTimeMedium),
                          field("fallTimeHard", "fall_time_hard", &NinjaConfigTableCompanion::fallTimeHard),
                          field("fallTimeScaleDivider", "fall_time_scale_divider", &NinjaConfigTableCompanion::fallTimeScaleDivider),
                          field("minFallTime", "min_fall_time", &NinjaConfigTableCompanion::minFallTime),
                          field("lastSyncedAt", "last_synced_at", &NinjaConfigTableCompanion::lastSyncedAt)};
    }

    bool operator==(const NinjaConfigTableCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
