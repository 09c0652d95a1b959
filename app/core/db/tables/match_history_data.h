/*
 * Holds one full match_history row as read back, with a field per declared column and no rowid.
 * fields() lists each field with its column name, so the shared record helpers can compare it,
 * print it and turn it into JSON or a ColumnMap.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `match_history`: one row per online match known to the backend.
struct MatchHistoryData {
    // The primary key is caller-supplied text, not an engine row number.
    QString id{};
    QString gameType{};
    QString opponentName{};
    std::optional<QString> opponentAvatar{};
    QString result{};
    // Scores are nullable columns, so a missing score is nullopt rather than 0.
    std::optional<qint64> playerScore{};
    std::optional<qint64> opponentScore{};
    qint64 xpEarned = 0;
    QDateTime playedAt{};
    // sync_status defaults to 'local_only' in the table; here it is plain text.
    QString syncStatus{};

    static constexpr const char *className = "MatchHistoryData";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &MatchHistoryData::id),
                          field("gameType", "game_type", &MatchHistoryData::gameType),
                          field("opponentName", "opponent_name", &MatchHistoryData::opponentName),
                          field("opponentAvatar", "opponent_avatar", &MatchHistoryData::opponentAvatar),
                          field("result", "result", &MatchHistoryData::result),
                          field("playerScore", "player_score", &MatchHistoryData::playerScore),
                          field("opponentScore", "opponent_score", &MatchHistoryData::opponentScore),
                          field("xpEarned", "xp_earned", &MatchHistoryData::xpEarned),
                          field("playedAt", "played_at", &MatchHistoryData::playedAt),
                          field("syncStatus", "sync_status", &MatchHistoryData::syncStatus)};
    }

    bool operator==(const MatchHistoryData &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
