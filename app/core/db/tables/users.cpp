/*
 * Builds the `users` table definition: thirteen columns, the key list {"uid"} and an empty list of
 * column groups, passed with the alias to the Table base.
 */
#include "app/core/db/tables/users.h"

namespace {
// No column here is autoIncrement or has an sqlDefault; uid, email and display_name are the only
// ones not marked nullable, matching the three arguments of UsersCompanion::insert.
std::vector<ColumnDef> usersColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("uid"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("email"), .sqlType = QStringLiteral("TEXT"), .unique = true},
        ColumnDef{.name = QStringLiteral("display_name"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("avatar_key"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("age_category"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("age_range"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("registration_status"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("created_at"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
        ColumnDef{.name = QStringLiteral("last_login_at"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
        ColumnDef{.name = QStringLiteral("institution_id"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("institution_name"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("institution_code"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("institution_role"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
    };
}
} // namespace

// The key is the text uid rather than an integer id, so a row is addressed by its uid string.
Users::Users(const QString &alias)
    : Table(QStringLiteral("users"), alias, usersColumns(), QStringList{QStringLiteral("uid")}, std::vector<QStringList>{})
{
}
