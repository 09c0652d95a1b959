/*
 * Declares ninja_config_table: an integer id primary key plus eleven columns, ten of them REAL
 * values with SQL defaults and one a nullable sync time.
 */
#include "app/core/db/tables/ninja_config_table.h"

namespace {
// id is the only column with a client default, and it is the sole INTEGER primary key, so it is
// not required on insert. withClientDefaults and indexWrite fill in 1 when an insert leaves it
// out. Since every other column is defaulted or nullable, an empty insert map becomes {id: 1}, so
// repeated inserts all target id 1.
std::vector<ColumnDef> ninjaConfigTableColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("INTEGER"), .clientDefault = SqlValue(qint64(1))},
        ColumnDef{.name = QStringLiteral("spawn_rate_easy"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("7.0")},
        ColumnDef{.name = QStringLiteral("spawn_rate_medium"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("4.0")},
        ColumnDef{.name = QStringLiteral("spawn_rate_hard"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("3.0")},
        ColumnDef{.name = QStringLiteral("spawn_rate_scale_divider"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("800.0")},
        ColumnDef{.name = QStringLiteral("min_spawn_rate"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("1.0")},
        ColumnDef{.name = QStringLiteral("fall_time_easy"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("9.0")},
        ColumnDef{.name = QStringLiteral("fall_time_medium"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("6.5")},
        ColumnDef{.name = QStringLiteral("fall_time_hard"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("4.0")},
        ColumnDef{.name = QStringLiteral("fall_time_scale_divider"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("400.0")},
        ColumnDef{.name = QStringLiteral("min_fall_time"), .sqlType = QStringLiteral("REAL"), .sqlDefault = QStringLiteral("2.0")},
        ColumnDef{.name = QStringLiteral("last_synced_at"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

// No column is AUTOINCREMENT, so createStatement adds PRIMARY KEY ("id") as a table constraint.
NinjaConfigTable::NinjaConfigTable(const QString &alias)
    : Table(QStringLiteral("ninja_config_table"), alias, ninjaConfigTableColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{})
{
}
