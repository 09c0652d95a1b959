/*
 * Declares the match_history table, with ten columns and a TEXT id as primary key, and passes them
 * to the Table base.
 */
#include "app/core/db/tables/match_history.h"

namespace {
// The TEXT id is not a row number, so id, game_type, opponent_name and result are the columns an
// insert must name. Since no column is AUTOINCREMENT, createStatement adds PRIMARY KEY ("id") as a
// table constraint.
std::vector<ColumnDef> matchHistoryColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("game_type"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("opponent_name"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("opponent_avatar"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("result"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("player_score"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("opponent_score"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("xp_earned"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = QStringLiteral("0")},
        ColumnDef{.name = QStringLiteral("played_at"), .sqlType = QStringLiteral("INTEGER"), .sqlDefault = sqlNowDefault, .dateTime = true},
        ColumnDef{.name = QStringLiteral("sync_status"), .sqlType = QStringLiteral("TEXT"), .sqlDefault = QStringLiteral("'local_only'")},
    };
}
} // namespace

// Passes no unique keys. An alias such as excluded keeps the table name match_history and the same
// columns.
MatchHistory::MatchHistory(const QString &alias)
    : Table(QStringLiteral("match_history"), alias, matchHistoryColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{})
{
}
