#pragma once

#include <QDateTime>
#include <QDebug>
#include <QString>

#include <optional>

// The signed-in personal user as the whole application sees it. Built from the account store's user, or more
// fully from the local users row.
struct AuthUser {
    QString uid{};
    std::optional<QString> email{};
    std::optional<QString> displayName{};
    // Holds the avatar key ("avatar_" followed by a number).
    std::optional<QString> photoUrl{};
    std::optional<QString> ageRange{};
    std::optional<QDateTime> creationTime{};
    std::optional<QString> institutionId{};
    std::optional<QString> institutionName{};
    std::optional<QString> institutionCode{};
    std::optional<QString> institutionRole{};

    bool operator==(const AuthUser &) const = default;
};

QString toString(const AuthUser &user);
QDebug operator<<(QDebug debug, const AuthUser &user);
