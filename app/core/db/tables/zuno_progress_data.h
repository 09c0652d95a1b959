/*
 * Holds one full row of the block-coding progress table as plain values, with a compile-time list
 * pairing each member with its column name. The shared record helpers walk that list to compare a
 * row, print it and convert it to JSON or to a column map, and the partial companion uses the same
 * four column names.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `zuno_progress`: the single row of block-coding progress.
struct ZunoProgressData {
    qint64 id = 0;
    qint64 highestUnlockedSection = 0;
    QDateTime lastModifiedLocal{};
    // A null upload stamp leaves the upload-stamp trigger idle for the row, because that trigger
    // fires only when the new upload stamp is not NULL.
    std::optional<QDateTime> lastSyncedLocal{};

    static constexpr const char *className = "ZunoProgressData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &ZunoProgressData::id),
                          field("highestUnlockedSection", "highest_unlocked_section", &ZunoProgressData::highestUnlockedSection),
                          field("lastModifiedLocal", "last_modified_local", &ZunoProgressData::lastModifiedLocal),
                          field("lastSyncedLocal", "last_synced_local", &ZunoProgressData::lastSyncedLocal)};
    }

    bool operator==(const ZunoProgressData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
