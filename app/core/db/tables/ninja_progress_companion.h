#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/ninja_progress_data.h"

// A partial `ninja_progress` row: each field absent or present; a write sets exactly the present columns.
struct NinjaProgressCompanion {
    using RowType = NinjaProgressData;

    ColumnValue<qint64> id{};
    ColumnValue<qint64> totalXp{};
    ColumnValue<qint64> highestStreak{};
    ColumnValue<QDateTime> updatedAt{};
    ColumnValue<QDateTime> lastModifiedLocal{};
    ColumnValue<std::optional<QDateTime>> lastSyncedLocal{};

    static constexpr const char *className = "NinjaProgressCompanion";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &NinjaProgressCompanion::id),
                          field("totalXp", "total_xp", &NinjaProgressCompanion::totalXp),
                          field("highestStreak", "highest_streak", &NinjaProgressCompanion::highestStreak),
                          field("updatedAt", "updated_at", &NinjaProgressCompanion::updatedAt),
                          field("lastModifiedLocal", "last_modified_local", &NinjaProgressCompanion::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &NinjaProgressCompanion::lastSyncedLocal)};
    }

    bool operator==(const NinjaProgressCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
