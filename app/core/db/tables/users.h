#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/user.h"

// The table `users`: one row per learner who signed in on this computer.
class Users : public Table<User, UsersCompanion> {
public:
    explicit Users(const QString &alias = {});
    Users createAlias(const QString &alias) const { return Users(alias); }
};
