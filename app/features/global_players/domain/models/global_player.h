#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// An online player as listed, challenged and shown in the lobby.
struct GlobalPlayer {
    QString id;
    QString name;
    qint64 xp = 0;
    QString avatarKey;
    bool isOnline = true;

    bool operator==(const GlobalPlayer &) const = default;
    // "GlobalPlayer(id: …, name: …, xp: …, avatarKey: …, isOnline: …)".
    QString toString() const;

    // The stand-in for a player an event names only in part: xp 1000, "avatar_01", online.
    static GlobalPlayer placeholder(const QString &id, const QString &name, const QString &avatarKey = QStringLiteral("avatar_01"));
};

// "id", "name", "xp" (any number, truncated) and "avatarKey" are required; a missing or null "isOnline" is
// online. A missing or mistyped field throws (JsonTypeException).
GlobalPlayer globalPlayerFromJson(const QJsonObject &json);
QJsonObject toJson(const GlobalPlayer &player);
size_t qHash(const GlobalPlayer &player, size_t seed = 0);

Q_DECLARE_METATYPE(GlobalPlayer)
