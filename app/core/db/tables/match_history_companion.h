/*
 * Holds a partial match_history row for writes, with each ColumnValue standing for one column.
 * Each is named in fields(), so the shared record helpers can compare, print and map it. Beyond
 * the ten declared columns it carries rowid, which toColumns can include under that name.
 */
#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/match_history_data.h"

// A partial `match_history` row: each field absent or present; a write sets exactly the present columns.
struct MatchHistoryCompanion {
    using RowType = MatchHistoryData;

    ColumnValue<QString> id{};
    ColumnValue<QString> gameType{};
    ColumnValue<QString> opponentName{};
    // The inner optional means a present nullopt writes NULL to the nullable opponent_avatar.
    // playerScore and opponentScore work the same way.
    ColumnValue<std::optional<QString>> opponentAvatar{};
    ColumnValue<QString> result{};
    ColumnValue<std::optional<qint64>> playerScore{};
    ColumnValue<std::optional<qint64>> opponentScore{};
    ColumnValue<qint64> xpEarned{};
    // played_at is NOT NULL but has a SQL now default, so leaving it absent on insert is allowed.
    ColumnValue<QDateTime> playedAt{};
    ColumnValue<QString> syncStatus{};
    // rowid is not in the table's column list. validateIntegrity skips the name while indexWrite
    // rejects it, so a map holding rowid takes the general write path.
    ColumnValue<qint64> rowid{};

    static constexpr const char *className = "MatchHistoryCompanion";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &MatchHistoryCompanion::id),
                          field("gameType", "game_type", &MatchHistoryCompanion::gameType),
                          field("opponentName", "opponent_name", &MatchHistoryCompanion::opponentName),
                          field("opponentAvatar", "opponent_avatar", &MatchHistoryCompanion::opponentAvatar),
                          field("result", "result", &MatchHistoryCompanion::result),
                          field("playerScore", "player_score", &MatchHistoryCompanion::playerScore),
                          field("opponentScore", "opponent_score", &MatchHistoryCompanion::opponentScore),
                          field("xpEarned", "xp_earned", &MatchHistoryCompanion::xpEarned),
                          field("playedAt", "played_at", &MatchHistoryCompanion::playedAt),
                          field("syncStatus", "sync_status", &MatchHistoryCompanion::syncStatus),
                          field("rowid", "rowid", &MatchHistoryCompanion::rowid)};
    }

    bool operator==(const MatchHistoryCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
