#include "app/features/ranking/data/models/leaderboard_json.h"

#include "app/core/constants/app_images.h"
#include "app/core/utils/json_fields.h"

#include <QJsonArray>

namespace LeaderboardJson {

// Every failure to read a board is a FormatException led by "leaderboard: ", the server's reply and the kept copy
// alike.
LeaderboardEntry readEntry(const QJsonValue &value)
{
    return json_fields::asFormatFailure(QStringLiteral("leaderboard"), [&value] {
        const QJsonObject o = json_fields::objectOf(value, QStringLiteral("an entry"));
        LeaderboardEntry entry;
        entry.id = json_fields::text(o, QStringLiteral("id"), QString());
        entry.rank = json_fields::truncatedInteger(o, QStringLiteral("rank"), 0);
        entry.name = json_fields::text(o, QStringLiteral("name"), QStringLiteral("Player"));
        entry.score = json_fields::truncatedInteger(o, QStringLiteral("score"), 0);
        std::optional<QString> key = json_fields::optionalText(o, QStringLiteral("avatarKey"));
        const std::optional<QString> url = json_fields::optionalText(o, QStringLiteral("avatarUrl"));
        if (!key)
            key = url;
        // Only ever one of the fixed avatar pictures: a key never becomes part of a path.
        entry.avatar = AppImages::getAvatar(key);
        return entry;
    });
}

LeaderboardResponse readResponse(const QJsonObject &body)
{
    return json_fields::asFormatFailure(QStringLiteral("leaderboard"), [&body] {
        LeaderboardResponse response;
        if (const std::optional<QJsonArray> top = json_fields::optionalArray(body, QStringLiteral("topPlayers")))
            for (const QJsonValue &item : *top)
                response.topPlayers << readEntry(item);
        const std::optional<QJsonObject> current = json_fields::optionalObject(body, QStringLiteral("currentUser"));
        response.currentUser = current ? readEntry(*current) : LeaderboardEntry::placeholder();
        return response;
    });
}

} // namespace LeaderboardJson
