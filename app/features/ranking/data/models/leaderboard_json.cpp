#include "app/features/ranking/data/models/leaderboard_json.h"

#include "app/core/constants/app_images.h"
#include "app/core/exceptions/app_exception.h"

#include <QJsonArray>

#include <cmath>

namespace {

bool absent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

QString text(const QJsonObject &object, const char *key, const QString &fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value))
        return fallback;
    if (!value.isString())
        throw FormatException(QStringLiteral("leaderboard: \"%1\" is not a text").arg(QLatin1String(key)));
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject &object, const char *key)
{
    if (absent(object.value(QLatin1String(key))))
        return std::nullopt;
    return text(object, key, QString());
}

// A JSON number truncated towards zero; beyond 2^53 a double no longer holds whole numbers exactly.
qint64 number(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value))
        return 0;
    const double n = value.toDouble();
    if (!value.isDouble() || !std::isfinite(n) || std::fabs(n) > 9007199254740992.0)
        throw FormatException(QStringLiteral("leaderboard: \"%1\" is not a usable number").arg(QLatin1String(key)));
    return static_cast<qint64>(std::trunc(n));
}

} // namespace

namespace LeaderboardJson {

LeaderboardEntry readEntry(const QJsonValue &value)
{
    if (!value.isObject())
        throw FormatException(QStringLiteral("leaderboard: an entry is not an object"));
    const QJsonObject o = value.toObject();
    LeaderboardEntry entry;
    entry.id = text(o, "id", QString());
    entry.rank = number(o, "rank");
    entry.name = text(o, "name", QStringLiteral("Player"));
    entry.score = number(o, "score");
    std::optional<QString> key = optionalText(o, "avatarKey");
    const std::optional<QString> url = optionalText(o, "avatarUrl");
    if (!key)
        key = url;
    // Only ever one of the fixed avatar pictures: a key never becomes part of a path.
    entry.avatar = AppImages::getAvatar(key);
    return entry;
}

LeaderboardResponse readResponse(const QJsonObject &body)
{
    LeaderboardResponse response;
    const QJsonValue top = body.value(QStringLiteral("topPlayers"));
    if (!absent(top)) {
        if (!top.isArray())
            throw FormatException(QStringLiteral("leaderboard: \"topPlayers\" is not a list"));
        for (const QJsonValue &item : top.toArray())
            response.topPlayers << readEntry(item);
    }
    const QJsonValue current = body.value(QStringLiteral("currentUser"));
    response.currentUser = absent(current) ? LeaderboardEntry::placeholder() : readEntry(current);
    return response;
}

} // namespace LeaderboardJson
