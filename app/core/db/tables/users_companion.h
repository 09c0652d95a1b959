/*
 * Holds a partial write to `users`: one ColumnValue per User member, plus rowid, which has no User
 * member and no ColumnDef in usersColumns but is listed in fields() under the column name "rowid".
 * insert() builds a companion with the three columns that are not nullable present. copyWith()
 * derives a new companion from an existing one: each Changes member that is set replaces the
 * matching field. Equality, text and the column map go through the shared helpers.
 */
#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/user.h"

// A partial `users` row: each field absent or present; a write sets exactly the present columns.
struct UsersCompanion {
    using RowType = User;

    ColumnValue<QString> uid{};
    ColumnValue<QString> email{};
    ColumnValue<QString> displayName{};
    ColumnValue<std::optional<QString>> avatarKey{};
    ColumnValue<std::optional<QString>> ageCategory{};
    ColumnValue<std::optional<QString>> ageRange{};
    ColumnValue<std::optional<QString>> registrationStatus{};
    ColumnValue<std::optional<QDateTime>> createdAt{};
    ColumnValue<std::optional<QDateTime>> lastLoginAt{};
    ColumnValue<std::optional<QString>> institutionId{};
    ColumnValue<std::optional<QString>> institutionName{};
    ColumnValue<std::optional<QString>> institutionCode{};
    ColumnValue<std::optional<QString>> institutionRole{};
    ColumnValue<qint64> rowid{};

    // The three columns an insert needs, present; every other field absent.
    static UsersCompanion insert(QString uid, QString email, QString displayName)
    {
        UsersCompanion c;
        // The by-value parameters are moved into the fields, and assigning a QString makes each of
        // them present.
        c.uid = std::move(uid);
        c.email = std::move(email);
        c.displayName = std::move(displayName);
        return c;
    }

    // The fields to replace in copyWith; a field left unset keeps the receiver's state.
    struct Changes {
        // Each member wraps a ColumnValue in std::optional, giving three choices per field:
        // nullopt keeps the receiver's field, a set absent ColumnValue makes it absent, and a set
        // present one replaces it.
        std::optional<ColumnValue<QString>> uid{};
        std::optional<ColumnValue<QString>> email{};
        std::optional<ColumnValue<QString>> displayName{};
        // For nullable columns the inner optional adds one more choice, a present nullopt, which
        // toColumns turns into SQL NULL.
        std::optional<ColumnValue<std::optional<QString>>> avatarKey{};
        std::optional<ColumnValue<std::optional<QString>>> ageCategory{};
        std::optional<ColumnValue<std::optional<QString>>> ageRange{};
        std::optional<ColumnValue<std::optional<QString>>> registrationStatus{};
        std::optional<ColumnValue<std::optional<QDateTime>>> createdAt{};
        std::optional<ColumnValue<std::optional<QDateTime>>> lastLoginAt{};
        std::optional<ColumnValue<std::optional<QString>>> institutionId{};
        std::optional<ColumnValue<std::optional<QString>>> institutionName{};
        std::optional<ColumnValue<std::optional<QString>>> institutionCode{};
        std::optional<ColumnValue<std::optional<QString>>> institutionRole{};
        std::optional<ColumnValue<qint64>> rowid{};
    };
    UsersCompanion copyWith(const Changes &changes) const
    {
        // Copies the receiver first, so copyWith never changes *this and an empty Changes returns
        // an equal companion.
        UsersCompanion c = *this;
        // A generic lambda, so one body serves every field type; target is a field of the copy and
        // change is the matching optional.
        auto apply = [](auto &target, const auto &change) {
            // Tests whether the optional is engaged, not whether the ColumnValue inside is
            // present, so a set but absent value still overwrites the field.
            if (change)
                target = *change;
        };
        // Each of the fourteen fields is applied once, in fields() order; a field added to the
        // struct and to Changes but left out here would silently keep the receiver's value.
        // Example: on insert(u, e, "Ann"), a Changes with only displayName set to "Bo" keeps uid
        // and email, makes displayName "Bo" and leaves the other eleven fields absent.
        apply(c.uid, changes.uid);
        apply(c.email, changes.email);
        apply(c.displayName, changes.displayName);
        apply(c.avatarKey, changes.avatarKey);
        apply(c.ageCategory, changes.ageCategory);
        apply(c.ageRange, changes.ageRange);
        apply(c.registrationStatus, changes.registrationStatus);
        apply(c.createdAt, changes.createdAt);
        apply(c.lastLoginAt, changes.lastLoginAt);
        apply(c.institutionId, changes.institutionId);
        apply(c.institutionName, changes.institutionName);
        apply(c.institutionCode, changes.institutionCode);
        apply(c.institutionRole, changes.institutionRole);
        apply(c.rowid, changes.rowid);
        return c;
    }

    static constexpr const char *className = "UsersCompanion";
    static constexpr auto fields()
    {
        // rowid's entry maps to the column name "rowid", so toColumns puts it under that key when
        // it is present.
        return std::tuple{
                          field("uid", "uid", &UsersCompanion::uid),
                          field("email", "email", &UsersCompanion::email),
                          field("displayName", "display_name", &UsersCompanion::displayName),
                          field("avatarKey", "avatar_key", &UsersCompanion::avatarKey),
                          field("ageCategory", "age_category", &UsersCompanion::ageCategory),
                          field("ageRange", "age_range", &UsersCompanion::ageRange),
                          field("registrationStatus", "registration_status", &UsersCompanion::registrationStatus),
                          field("createdAt", "created_at", &UsersCompanion::createdAt),
                          field("lastLoginAt", "last_login_at", &UsersCompanion::lastLoginAt),
                          field("institutionId", "institution_id", &UsersCompanion::institutionId),
                          field("institutionName", "institution_name", &UsersCompanion::institutionName),
                          field("institutionCode", "institution_code", &UsersCompanion::institutionCode),
                          field("institutionRole", "institution_role", &UsersCompanion::institutionRole),
                          field("rowid", "rowid", &UsersCompanion::rowid)};
    }

    bool operator==(const UsersCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
