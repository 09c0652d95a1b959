/*
 * Keeps learner rows and school rows in two SQLite tables and turns a learner into the JSON object
 * used in replies. Writes go straight to db_, with times in seconds from clock_. Inserts use
 * INSERT OR IGNORE, so existing rows are never overwritten, and the change count that execute
 * returns tells whether a row was added. json joins a user to its school in one query and adds the
 * school block only for pupils.
 */
#include "dev_backend/user_store.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_rows.h"

#include <QDateTime>

namespace {
// A NULL column becomes JSON null; otherwise the seconds are shown as UTC ISO text, so 0 becomes
// "1970-01-01T00:00:00Z".
QJsonValue isoOrNull(const SqlRow &row, const QString &column)
{
    if (isSqlNull(row.value(column)))
        return QJsonValue::Null;
    return QDateTime::fromSecsSinceEpoch(rowInt(row, column), Qt::UTC).toString(Qt::ISODate);
}
} // namespace

QStringList UserStore::schema()
{
    // last_login_at may be NULL until touchLogin first runs. institution_id has no foreign key to
    // institutions, so a pupil can point at a school that isn't there.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS institutions (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
                           "code TEXT NOT NULL, region TEXT)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, kind TEXT NOT NULL, email TEXT, "
                           "display_name TEXT NOT NULL DEFAULT '', avatar_key TEXT, age_category TEXT, age_range TEXT, "
                           "registration_status TEXT, institution_id TEXT, username TEXT, created_at INTEGER NOT NULL, "
                           "last_login_at INTEGER)")};
}

bool UserStore::exists(const QString &id) const
{
    // Any row with that id counts, whether personal or pupil.
    return !db_.query(QStringLiteral("SELECT 1 FROM users WHERE id = ?"), {id}).empty();
}

bool UserStore::ensurePersonal(const QString &id, const QString &email, const QString &displayName)
{
    // A second call with the same id adds nothing and returns false; the stored email and name
    // keep their earlier values.
    return db_.execute(QStringLiteral("INSERT OR IGNORE INTO users (id, kind, email, display_name, created_at) VALUES (?, 'personal', ?, ?, ?)"),
                {id, email, displayName, clock_.now().toSecsSinceEpoch()})
        > 0;
}

bool UserStore::addPupil(const QString &id, const QString &institutionId, const QString &username, const QString &displayName,
                         const std::optional<QString> &registrationStatus)
{
    // Pupils are stored without an email, so their JSON email is null.
    return db_.execute(QStringLiteral("INSERT OR IGNORE INTO users (id, kind, display_name, registration_status, institution_id, username, "
                               "created_at) VALUES (?, 'pupil', ?, ?, ?, ?, ?)"),
                       {id, displayName, sqlText(registrationStatus), institutionId, username, clock_.now().toSecsSinceEpoch()})
        > 0;
}

bool UserStore::addInstitution(const QString &id, const QString &name, const QString &code, const QString &region)
{
    return db_.execute(QStringLiteral("INSERT OR IGNORE INTO institutions (id, name, code, region) VALUES (?, ?, ?, ?)"),
                       {id, name, code, region})
        > 0;
}

void UserStore::update(const QString &id, const Profile &profile)
{
    // Pairs each optional field with its column. An absent field is skipped, while an empty string
    // is written as it is.
    const struct {
        const char *column;
        const std::optional<QString> &value;
    } fields[] = {{"email", profile.email},           {"display_name", profile.displayName},
                  {"avatar_key", profile.avatarKey},  {"age_category", profile.ageCategory},
                  {"age_range", profile.ageRange},    {"registration_status", profile.registrationStatus}};
    // One UPDATE runs per given field: three fields set means three statements, and an empty
    // Profile runs none. An unknown id changes no row.
    for (const auto &field : fields) {
        if (!field.value)
            continue;
        // The column name comes from the fixed list above, never from the request.
        db_.execute(QStringLiteral("UPDATE users SET %1 = ? WHERE id = ?").arg(QString::fromLatin1(field.column)),
                    {*field.value, id});
    }
}

void UserStore::touchLogin(const QString &id)
{
    // Overwrites the previous login time; created_at is untouched.
    db_.execute(QStringLiteral("UPDATE users SET last_login_at = ? WHERE id = ?"), {clock_.now().toSecsSinceEpoch(), id});
}

// Only the users row goes; session rows and institutions are left as they are.
void UserStore::remove(const QString &id) { db_.execute(QStringLiteral("DELETE FROM users WHERE id = ?"), {id}); }

QJsonObject UserStore::schoolJson(const QString &id, const QString &name, const QString &code, const QString &region)
{
    // logoUrl is always null, and an empty region is sent as null rather than "".
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("code"), code},
                       {QStringLiteral("logoUrl"), QJsonValue::Null},
                       {QStringLiteral("region"), region.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(region)}};
}

std::optional<QJsonObject> UserStore::json(const QString &id) const
{
    // The LEFT JOIN keeps the user when the school row is missing. The school_ aliases keep the
    // school's columns apart from the user's own.
    const auto rows = db_.query(QStringLiteral("SELECT u.*, i.name AS school_name, i.code AS school_code, i.region AS school_region "
                                               "FROM users u LEFT JOIN institutions i ON i.id = u.institution_id WHERE u.id = ?"),
                                {id});
    // An unknown id gives nullopt rather than an empty object.
    if (rows.empty())
        return std::nullopt;
    const SqlRow &row = rows.front();
    QJsonObject user{{QStringLiteral("id"), id},
                     {QStringLiteral("email"), rowTextOrNull(row, QStringLiteral("email"))},
                     {QStringLiteral("displayName"), rowText(row, QStringLiteral("display_name"))},
                     {QStringLiteral("avatarKey"), rowTextOrNull(row, QStringLiteral("avatar_key"))},
                     {QStringLiteral("ageCategory"), rowTextOrNull(row, QStringLiteral("age_category"))},
                     {QStringLiteral("ageRange"), rowTextOrNull(row, QStringLiteral("age_range"))},
                     {QStringLiteral("registrationStatus"), rowTextOrNull(row, QStringLiteral("registration_status"))},
                     {QStringLiteral("createdAt"), isoOrNull(row, QStringLiteral("created_at"))},
                     {QStringLiteral("lastLoginAt"), isoOrNull(row, QStringLiteral("last_login_at"))}};
    // Only pupils get school fields, and institutionRole is always "student"; a personal learner's
    // object has no username or institution keys at all.
    if (rowText(row, QStringLiteral("kind")) == QStringLiteral("pupil")) {
        const QString schoolId = rowText(row, QStringLiteral("institution_id"));
        user.insert(QStringLiteral("username"), rowTextOrNull(row, QStringLiteral("username")));
        user.insert(QStringLiteral("institutionId"), schoolId);
        user.insert(QStringLiteral("institutionRole"), QStringLiteral("student"));
        user.insert(QStringLiteral("institution"),
                    schoolJson(schoolId, rowText(row, QStringLiteral("school_name")), rowText(row, QStringLiteral("school_code")),
                               rowText(row, QStringLiteral("school_region"))));
    }
    return user;
}
