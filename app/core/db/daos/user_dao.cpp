/*
 * Writes and reads user rows by uid, each as one job through AppDatabase::run. watchUser reruns
 * its lookup after every change of the users table.
 */
#include "app/core/db/daos/user_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/tables/user.h"
#include "app/core/db/tables/users.h"
#include "app/core/db/tables/users_companion.h"

const Users &UserDao::users() const { return db_.users(); }

QCoro::Task<qint64> UserDao::upsertUser(UsersCompanion user)
{
    const Users *table = &db_.users();
    return db_.run([table, columns = user.toColumns()](DbSession &s) {
        // Unlike patchUser, which sets only the present columns, this goes through the
        // insert-or-replace mode.
        return s.insert(*table, columns, InsertMode::insertOrReplace);
    });
}

QCoro::Task<int> UserDao::patchUser(QString uid, UsersCompanion patch)
{
    const Users *table = &db_.users();
    // An empty companion runs no statement (update() returns 0 without SQL).
    return db_.run([table, uid = std::move(uid), columns = patch.toColumns()](DbSession &s) {
        return s.update(*table, columns, QStringLiteral("\"uid\" = ?"), {uid});
    });
}

ValueStream<std::optional<User>> UserDao::watchUser(QString uid)
{
    const Users *table = &db_.users();
    // uid is copied into the lambda rather than moved, since the query reruns on every change.
    return db_.watch<std::optional<User>>({table->actualTableName()}, [table, uid](DbSession &s) {
        // selectFirst yields null when no row has the uid, so the stream also reports a user's
        // removal.
        return s.selectFirst(*table, QStringLiteral("\"uid\" = ?"), {uid});
    });
}

QCoro::Task<std::optional<User>> UserDao::getUser(QString uid)
{
    const Users *table = &db_.users();
    return db_.run([table, uid = std::move(uid)](DbSession &s) {
        return s.selectFirst(*table, QStringLiteral("\"uid\" = ?"), {uid});
    });
}

QCoro::Task<std::vector<User>> UserDao::getAllUsers()
{
    const Users *table = &db_.users();
    return db_.run([table](DbSession &s) { return s.selectRows(*table); });
}
