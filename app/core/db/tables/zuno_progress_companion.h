#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/zuno_progress_data.h"

// A partial `zuno_progress` row: each field absent or present; a write sets exactly the present columns.
struct ZunoProgressCompanion {
    using RowType = ZunoProgressData;

    ColumnValue<qint64> id{};
    ColumnValue<qint64> highestUnlockedSection{};
    ColumnValue<QDateTime> lastModifiedLocal{};
    ColumnValue<std::optional<QDateTime>> lastSyncedLocal{};

    static constexpr const char *className = "ZunoProgressCompanion";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &ZunoProgressCompanion::id),
                          field("highestUnlockedSection", "highest_unlocked_section", &ZunoProgressCompanion::highestUnlockedSection),
                          field("lastModifiedLocal", "last_modified_local", &ZunoProgressCompanion::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &ZunoProgressCompanion::lastSyncedLocal)};
    }

    bool operator==(const ZunoProgressCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
