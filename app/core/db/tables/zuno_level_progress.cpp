/*
 * Builds the `zuno_level_progress` table definition from four columns keyed by level_id, with an
 * empty list of column groups.
 */
#include "app/core/db/tables/zuno_level_progress.h"

namespace {
// level_id is the key column and, unlike id in the other tables here, is not marked autoIncrement;
// stars_earned has neither a default nor the nullable flag.
std::vector<ColumnDef> zunoLevelProgressColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("level_id"), .sqlType = QStringLiteral("INTEGER")},
        ColumnDef{.name = QStringLiteral("stars_earned"), .sqlType = QStringLiteral("INTEGER")},
        ColumnDef{.name = QStringLiteral("last_modified_local"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_synced_local"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

ZunoLevelProgress::ZunoLevelProgress(const QString &alias)
    : Table(QStringLiteral("zuno_level_progress"), alias, zunoLevelProgressColumns(), QStringList{QStringLiteral("level_id")}, std::vector<QStringList>{})
{
}
