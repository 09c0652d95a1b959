/*
 * Builds the `zuno_progress` table definition from four columns keyed by id, with an empty list of
 * column groups.
 */
#include "app/core/db/tables/zuno_progress.h"

namespace {
// highest_unlocked_section defaults to 1, not 0 like the counters in ninja_progress, so a new row
// holds 1 there; last_modified_local defaults to sqlNowDefault and last_synced_local is nullable.
std::vector<ColumnDef> zunoProgressColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("INTEGER"), .autoIncrement = true},
        ColumnDef{.name = QStringLiteral("highest_unlocked_section"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("1")},
        ColumnDef{.name = QStringLiteral("last_modified_local"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_synced_local"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

ZunoProgress::ZunoProgress(const QString &alias)
    : Table(QStringLiteral("zuno_progress"), alias, zunoProgressColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{})
{
}
