/*
 * Builds the `ninja_progress` table definition: a local helper lists its six columns, and the
 * constructor passes them, the alias and the key list {"id"} to the Table base with an empty list
 * of column groups.
 */
#include "app/core/db/tables/ninja_progress.h"

namespace {
// total_xp and highest_streak default to 0, so a row inserted with only id starts both at zero;
// the three time columns are INTEGER marked dateTime, and the two that are not nullable default to
// the shared sqlNowDefault.
std::vector<ColumnDef> ninjaProgressColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("INTEGER"), .autoIncrement = true},
        ColumnDef{.name = QStringLiteral("total_xp"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("highest_streak"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("updated_at"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_modified_local"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_synced_local"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

NinjaProgress::NinjaProgress(const QString &alias)
    : Table(QStringLiteral("ninja_progress"), alias, ninjaProgressColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{})
{
}
