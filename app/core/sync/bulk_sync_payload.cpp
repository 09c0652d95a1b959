/*
 * Serialises the bulk upload into one JSON object. Each present row and each non-empty list adds
 * its own key, and absent rows and empty lists add nothing, so an empty payload gives {}. Optional
 * fields inside an entry are written as JSON null, and the stored played-dates text is parsed back
 * into a real array.
 */
#include "app/core/sync/bulk_sync_payload.h"

#include "app/core/utils/played_dates.h"

#include <QJsonArray>

namespace {

// A JSON value for an optional field: the value, or null.
QJsonValue integerOrNull(const std::optional<qint64> &value) { return value ? QJsonValue(*value) : QJsonValue(); }
// Both helpers map an absent value to a default-constructed QJsonValue, which is JSON null, so the
// key is still present.
QJsonValue textOrNull(const std::optional<QString> &value) { return value ? QJsonValue(*value) : QJsonValue(); }

} // namespace

QJsonObject BulkSyncPayload::toJson() const
{
    QJsonObject json;
    if (mathsProgress)
        json.insert(QStringLiteral("mathsProgress"), QJsonObject{{QStringLiteral("totalXp"), mathsProgress->totalXp},
                                                                 {QStringLiteral("highestStreak"), mathsProgress->highestStreak},
                                                                 {QStringLiteral("gamesPlayed"), mathsProgress->gamesPlayed}});
    if (ninjaProgress)
        json.insert(QStringLiteral("ninjaProgress"), QJsonObject{{QStringLiteral("totalXp"), ninjaProgress->totalXp},
                                                                 {QStringLiteral("highestStreak"), ninjaProgress->highestStreak},
                                                                 {QStringLiteral("gamesPlayed"), 0}});
    if (zunoProgress)
        json.insert(QStringLiteral("zunoProgress"),
                    QJsonObject{{QStringLiteral("highestUnlockedSection"), zunoProgress->highestUnlockedSection}});
    if (!zunoLevelProgress.empty()) {
        QJsonArray levels;
        for (const auto &level : zunoLevelProgress)
            levels.append(QJsonObject{{QStringLiteral("levelId"), level.levelId},
                                      {QStringLiteral("starsEarned"), level.starsEarned}});
        json.insert(QStringLiteral("zunoLevelProgress"), levels);
    }
    if (dailyStreak) {
        QJsonArray dates;
        // The column holds the dates as JSON text; a text holding an array of two dates becomes a
        // two-element array here, and a malformed text throws out of toJson.
        for (const QString &date : PlayedDates::parse(dailyStreak->playedDates))
            dates.append(date);
        json.insert(QStringLiteral("dailyStreak"), QJsonObject{{QStringLiteral("currentStreak"), dailyStreak->currentStreak},
                                                               {QStringLiteral("longestStreak"), dailyStreak->longestStreak},
                                                               {QStringLiteral("lastPlayedDate"), textOrNull(dailyStreak->lastPlayedDate)},
                                                               {QStringLiteral("playedDates"), dates}});
    }
    if (!newMatchHistory.empty()) {
        QJsonArray matches;
        for (const auto &match : newMatchHistory)
            matches.append(QJsonObject{{QStringLiteral("id"), match.id},
                                       {QStringLiteral("gameType"), match.gameType},
                                       {QStringLiteral("opponentName"), match.opponentName},
                                       {QStringLiteral("opponentAvatar"), textOrNull(match.opponentAvatar)},
                                       {QStringLiteral("result"), match.result},
                                       {QStringLiteral("playerScore"), integerOrNull(match.playerScore)},
                                       {QStringLiteral("opponentScore"), integerOrNull(match.opponentScore)},
                                       {QStringLiteral("xpEarned"), match.xpEarned},
                                       {QStringLiteral("playedAt"), match.playedAt.toMSecsSinceEpoch()}});
        json.insert(QStringLiteral("newMatchHistory"), matches);
    }
    return json;
}
