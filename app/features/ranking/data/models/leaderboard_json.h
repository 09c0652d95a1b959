#pragma once

#include "app/features/ranking/domain/models/leaderboard_response.h"

#include <QJsonObject>
#include <QJsonValue>

// Reading of the body of GET "/leaderboard/global". Missing or null keys take their defaults; a value of
// another type throws FormatException, so a half-read board is never shown.
namespace LeaderboardJson {

LeaderboardEntry readEntry(const QJsonValue &value);
LeaderboardResponse readResponse(const QJsonObject &body);

} // namespace LeaderboardJson
