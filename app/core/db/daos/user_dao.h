#pragma once

#include "app/core/db/tables/user.h"
#include "app/core/db/tables/users.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class AppDatabase;

// The learners' profiles in `users`.
class UserDao {
public:
    explicit UserDao(AppDatabase &db) : db_(db) {}
    const Users &users() const;

    // INSERT OR REPLACE: the whole stored row is replaced, absent columns become NULL. Yields the row number.
    QCoro::Task<qint64> upsertUser(UsersCompanion user);
    // Sets exactly the present columns of the row with `uid`; yields the rows changed (0 when the
    // companion is empty or no row has that uid).
    QCoro::Task<int> patchUser(QString uid, UsersCompanion patch);
    // The row with `uid` (or null while there is none), again after every change of `users`.
    ValueStream<std::optional<User>> watchUser(QString uid);
    QCoro::Task<std::optional<User>> getUser(QString uid);
    QCoro::Task<std::vector<User>> getAllUsers();

private:
    AppDatabase &db_;
};
