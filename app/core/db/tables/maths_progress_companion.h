#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/maths_progress_data.h"

// A partial `maths_progress` row: each field absent or present; a write sets exactly the present columns.
struct MathsProgressCompanion {
    using RowType = MathsProgressData;

    ColumnValue<qint64> id{};
    ColumnValue<qint64> totalXp{};
    ColumnValue<qint64> highestStreak{};
    ColumnValue<qint64> gamesPlayed{};
    ColumnValue<QDateTime> lastModifiedLocal{};
    ColumnValue<std::optional<QDateTime>> lastSyncedLocal{};

    static constexpr const char *className = "MathsProgressCompanion";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &MathsProgressCompanion::id),
                          field("totalXp", "total_xp", &MathsProgressCompanion::totalXp),
                          field("highestStreak", "highest_streak", &MathsProgressCompanion::highestStreak),
                          field("gamesPlayed", "games_played", &MathsProgressCompanion::gamesPlayed),
                          field("lastModifiedLocal", "last_modified_local", &MathsProgressCompanion::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &MathsProgressCompanion::lastSyncedLocal)};
    }

    bool operator==(const MathsProgressCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
