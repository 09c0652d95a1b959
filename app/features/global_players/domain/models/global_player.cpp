/*
 * Turns a GlobalPlayer into log text, JSON and a hash, and reads one back from JSON.
 * globalPlayerFromJson and toJson use the same five keys: id, name, xp, avatarKey and isOnline.
 */
#include "app/features/global_players/domain/models/global_player.h"

#include "app/core/utils/json_fields.h"

QString GlobalPlayer::toString() const
{
    // The two-argument arg calls each fill two markers at once. Each later call replaces the
    // lowest-numbered marker still left, so the order runs %1 and %2, then %3, then %4 and %5.
    return QStringLiteral("GlobalPlayer(id: %1, name: %2, xp: %3, avatarKey: %4, isOnline: %5)")
        .arg(id, name)
        .arg(xp)
        .arg(avatarKey, isOnline ? QStringLiteral("true") : QStringLiteral("false"));
}

GlobalPlayer GlobalPlayer::placeholder(const QString &id, const QString &name, const QString &avatarKey)
{
    return GlobalPlayer{id, name, 1000, avatarKey, true};
}

GlobalPlayer globalPlayerFromJson(const QJsonObject &json)
{
    using namespace json_fields;
    GlobalPlayer player;
    // Fields are checked in the order id, name, xp, avatarKey. The first one that is missing or
    // mistyped throws, so no partly filled player is ever returned.
    player.id = required(optionalText(json, QStringLiteral("id")), QStringLiteral("id"));
    player.name = required(optionalText(json, QStringLiteral("name")), QStringLiteral("name"));
    player.xp = required(optionalTruncatedInteger(json, QStringLiteral("xp")), QStringLiteral("xp"));
    player.avatarKey = required(optionalText(json, QStringLiteral("avatarKey")), QStringLiteral("avatarKey"));
    // Only isOnline has a fallback, and it is true, the same as the struct's default.
    player.isOnline = boolean(json, QStringLiteral("isOnline"), true);
    return player;
}

QJsonObject toJson(const GlobalPlayer &player)
{
    return QJsonObject{{QStringLiteral("id"), player.id},
                       {QStringLiteral("name"), player.name},
                       {QStringLiteral("xp"), player.xp},
                       {QStringLiteral("avatarKey"), player.avatarKey},
                       {QStringLiteral("isOnline"), player.isOnline}};
}

size_t qHash(const GlobalPlayer &player, size_t seed)
{
    // All five fields are hashed, the same ones the defaulted operator== compares, so equal
    // players hash equally.
    return qHashMulti(seed, player.id, player.name, player.xp, player.avatarKey, player.isOnline);
}
