/*
 * Holds one full `users` row: uid, email and displayName are plain strings and the other ten
 * members are optional, matching the nullable columns in usersColumns. fields() names each member
 * and its column, and equality, JSON, text and the column map go through the shared helpers.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One row of `users`: one row per learner who signed in on this computer.
struct User {
    // uid is the table's key column, so it is never optional; an empty string here is an ordinary
    // value of the type, not a null.
    QString uid{};
    // email's column is the only one marked unique in usersColumns.
    QString email{};
    QString displayName{};
    std::optional<QString> avatarKey{};
    std::optional<QString> ageCategory{};
    std::optional<QString> ageRange{};
    std::optional<QString> registrationStatus{};
    // The two times are optional QDateTime values; their INTEGER columns are marked dateTime.
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> lastLoginAt{};
    // The four institution fields are independent optionals, and nothing here requires them to be
    // set together.
    std::optional<QString> institutionId{};
    std::optional<QString> institutionName{};
    std::optional<QString> institutionCode{};
    std::optional<QString> institutionRole{};

    static constexpr const char *className = "User";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("uid", "uid", &User::uid),
                          field("email", "email", &User::email),
                          field("displayName", "display_name", &User::displayName),
                          field("avatarKey", "avatar_key", &User::avatarKey),
                          field("ageCategory", "age_category", &User::ageCategory),
                          field("ageRange", "age_range", &User::ageRange),
                          field("registrationStatus", "registration_status", &User::registrationStatus),
                          field("createdAt", "created_at", &User::createdAt),
                          field("lastLoginAt", "last_login_at", &User::lastLoginAt),
                          field("institutionId", "institution_id", &User::institutionId),
                          field("institutionName", "institution_name", &User::institutionName),
                          field("institutionCode", "institution_code", &User::institutionCode),
                          field("institutionRole", "institution_role", &User::institutionRole)};
    }

    bool operator==(const User &other) const { return recordEquals(*this, other); }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
