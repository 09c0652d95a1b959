#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/zuno_level_progress_data.h"

// A partial `zuno_level_progress` row: each field absent or present; a write sets exactly the present columns.
struct ZunoLevelProgressCompanion {
    using RowType = ZunoLevelProgressData;

    ColumnValue<qint64> levelId{};
    ColumnValue<qint64> starsEarned{};
    ColumnValue<QDateTime> lastModifiedLocal{};
    ColumnValue<std::optional<QDateTime>> lastSyncedLocal{};

    // `starsEarned` present; the other fields as given (absent by default).
    static ZunoLevelProgressCompanion insert(qint64 starsEarned, ColumnValue<qint64> levelId = {},
                                             ColumnValue<QDateTime> lastModifiedLocal = {},
                                             ColumnValue<std::optional<QDateTime>> lastSyncedLocal = {})
    {
        ZunoLevelProgressCompanion c;
        c.levelId = std::move(levelId);
        c.starsEarned = starsEarned;
        c.lastModifiedLocal = std::move(lastModifiedLocal);
        c.lastSyncedLocal = std::move(lastSyncedLocal);
        return c;
    }

    static constexpr const char *className = "ZunoLevelProgressCompanion";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("levelId", "level_id", &ZunoLevelProgressCompanion::levelId),
                          field("starsEarned", "stars_earned", &ZunoLevelProgressCompanion::starsEarned),
                          field("lastModifiedLocal", "last_modified_local", &ZunoLevelProgressCompanion::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &ZunoLevelProgressCompanion::lastSyncedLocal)};
    }

    bool operator==(const ZunoLevelProgressCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
