/*
 * Declares the maths_progress table, with six columns and an AUTOINCREMENT integer id as primary
 * key.
 */
#include "app/core/db/tables/maths_progress.h"

namespace {
// Every non-id column has a SQL default or is nullable, and id is the row number, so an insert
// passes the write check with no columns. The id definition carries PRIMARY KEY itself, so no
// table-level key is added.
std::vector<ColumnDef> mathsProgressColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("INTEGER"), .autoIncrement = true},
        ColumnDef{.name = QStringLiteral("total_xp"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("highest_streak"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("games_played"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("last_modified_local"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_synced_local"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

MathsProgress::MathsProgress(const QString &alias)
    : Table(QStringLiteral("maths_progress"), alias, mathsProgressColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{})
{
}
