/*
 * Adds schools and pupil sign-in: a pupil_logins table holding each pupil's hashed PIN, miss count
 * and two kinds of lock, demo schools and pupils seeded into it, a school search route, and pupil
 * login and logout. Login checks the school, then the username, the teacher lock, the timed lock
 * and finally the PIN. kMissesBeforeLock misses in a row set a timed lock of the configured length
 * and reset the count, while a success clears both and mints a pupil token.
 */
#include "dev_backend/modules/school_module.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/password_hasher.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/seed_table.h"
#include "dev_backend/user_store.h"

#include <QDateTime>
#include <QJsonArray>

namespace {
// 30 days in seconds, 2,592,000.
constexpr int kPupilTokenSeconds = 30 * 24 * 3600;

struct DemoSchool {
    const char *id, *name, *code, *region;
};
// All demo pupils are seeded into the first school only.
constexpr DemoSchool kSchools[] = {{"school-brightwater", "Brightwater Primary School", "BWP01", "Harlow Vale"},
                                   {"school-northfield", "Northfield Academy", "NFA02", "Kestrel Bay"}};

struct DemoPupil {
    const char *id, *username, *pin, *name, *status, *note;
    bool teacherLock;
};
// A null status means the pupil is added with no registration status.
constexpr DemoPupil kPupils[] = {
    {"pupil-ada", "ada.demo", "1234", "Ada Demo", "completed", "pupil, onboarding done", false},
    {"pupil-ben", "ben.demo", "2345", "Ben Demo", nullptr, "pupil, onboarding not done", false},
    {"pupil-cleo", "cleo.demo", "3456", "Cleo Demo", "completed", "pupil, locked until a teacher unlocks", true},
    {"pupil-dara", "dara.demo", "4567", "Dara Demo", "completed", "pupil, onboarding done (second)", false},
};

FakeReply invalidCredentials()
{
    return FakeReply::error(401, QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Wrong username or PIN"));
}

// A timed lock reports its wait both in details and in a Retry-After header. A teacher lock
// carries no wait, only teacherUnlockRequired.
FakeReply locked(std::optional<qint64> retryAfter, bool teacher)
{
    QJsonObject details;
    if (retryAfter)
        details.insert(QStringLiteral("retryAfterSeconds"), *retryAfter);
    if (teacher)
        details.insert(QStringLiteral("teacherUnlockRequired"), true);
    FakeReply reply = FakeReply::error(423, QStringLiteral("ACCOUNT_LOCKED"),
                                       teacher ? QStringLiteral("Ask your teacher to unlock your account")
                                               : QStringLiteral("Too many attempts; try again later"),
                                       details);
    if (retryAfter)
        return std::move(reply).withHeader("Retry-After", QByteArray::number(*retryAfter));
    return reply;
}

// Characters that LIKE treats specially are matched as themselves.
QString likePattern(const QString &text)
{
    // Backslashes are escaped first, so the backslashes added for % and _ are not doubled, e.g.
    // "5_%" becomes "%5\_\%%".
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // Wrapping in % gives a contains match. An empty query becomes "%%", which matches every
    // school, up to the limit of 20.
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
} // namespace

QStringList SchoolModule::schema() const
{
    // Usernames are unique per school, not across schools. locked_until holds epoch seconds, where
    // 0 or any past time means unlocked.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS pupil_logins (user_id TEXT PRIMARY KEY, institution_id TEXT NOT NULL, "
                           "username TEXT NOT NULL, pin_hash TEXT NOT NULL, failed_attempts INTEGER NOT NULL DEFAULT 0, "
                           "locked_until INTEGER NOT NULL DEFAULT 0, teacher_lock INTEGER NOT NULL DEFAULT 0, "
                           "UNIQUE (institution_id, username))")};
}

void SchoolModule::seed(BackendContext &context)
{
    for (const DemoSchool &school : kSchools)
        context.users.addInstitution(QString::fromLatin1(school.id), QString::fromLatin1(school.name),
                                     QString::fromLatin1(school.code), QString::fromLatin1(school.region));
    // The four demo pupils get 420, 320, 220 and 120 XP, with half of each as the second total.
    qint64 xp = 420;
    for (const DemoPupil &pupil : kPupils) {
        const QString id = QString::fromLatin1(pupil.id);
        context.users.addPupil(id, QString::fromLatin1(kSchools[0].id), QString::fromLatin1(pupil.username),
                               QString::fromLatin1(pupil.name),
                               pupil.status ? std::optional<QString>(QString::fromLatin1(pupil.status)) : std::nullopt);
        // Checked first: hashing a PIN only to throw it away would slow every upgrade down.
        if (context.db.query(QStringLiteral("SELECT 1 FROM pupil_logins WHERE user_id = ?"), {id}).empty())
            context.db.execute(QStringLiteral("INSERT OR IGNORE INTO pupil_logins (user_id, institution_id, username, pin_hash, "
                                              "teacher_lock) VALUES (?, ?, ?, ?, ?)"),
                               {id, QString::fromLatin1(kSchools[0].id), QString::fromLatin1(pupil.username),
                                PasswordHasher::hash(QString::fromLatin1(pupil.pin)), qint64(pupil.teacherLock ? 1 : 0)});
        // Progress totals are seeded again on every run, while an existing login row keeps its PIN
        // hash and lock state.
        context.progress.seedTotals(id, xp, xp / 2);
        xp -= 100;
    }
}

void SchoolModule::describeSeeds(BackendContext &context)
{
    // Only the first school is listed, since it is the one the demo pupils belong to.
    context.seeds.add(QStringLiteral("school"), QString::fromLatin1(kSchools[0].name),
                      QStringLiteral("code %1, %2").arg(QString::fromLatin1(kSchools[0].code), QString::fromLatin1(kSchools[0].region)));
    for (const DemoPupil &pupil : kPupils)
        context.seeds.add(QString::fromLatin1(pupil.note), QString::fromLatin1(pupil.name), QString::fromLatin1(pupil.username),
                          QString::fromLatin1(pupil.pin));
}

void SchoolModule::install(BackendContext &context)
{
    BackendContext *ctx = &context;

    context.router.add(QStringLiteral("GET"), QStringLiteral("/institutions/public"), [ctx](const BackendRequest &request) {
        const QString query = request.http.formValue(QStringLiteral("q")).trimmed();
        QJsonArray schools;
        // ?1 binds the one pattern to all three columns. In SQL the escape character is a single
        // backslash, matching the escapes likePattern adds.
        const auto rows = ctx->db.query(QStringLiteral("SELECT * FROM institutions WHERE name LIKE ?1 ESCAPE '\\' "
                                                       "OR code LIKE ?1 ESCAPE '\\' OR region LIKE ?1 ESCAPE '\\' "
                                                       "ORDER BY name LIMIT 20"),
                                        {likePattern(query)});
        for (const SqlRow &row : rows)
            schools.append(UserStore::schoolJson(rowText(row, QStringLiteral("id")), rowText(row, QStringLiteral("name")),
                                                 rowText(row, QStringLiteral("code")), rowText(row, QStringLiteral("region"))));
        return FakeReply::json(200, schools);
    });

    context.router.add(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"), [ctx](const BackendRequest &request) {
        const auto body = jsonObjectBody(request.http);
        if (!body)
            return body.error();
        const auto school = requiredText(*body, QStringLiteral("institutionId"));
        const auto username = requiredText(*body, QStringLiteral("username"));
        const auto pin = requiredText(*body, QStringLiteral("pin"));
        // The first missing field, checked in the order school, username, PIN, becomes the
        // validation error.
        for (const auto *field : {&school, &username, &pin})
            if (!*field)
                return validationFailed(field->error());
        // An unknown school is a 404 before any username is looked up.
        if (ctx->db.query(QStringLiteral("SELECT 1 FROM institutions WHERE id = ?"), {*school}).empty())
            return FakeReply::error(404, QStringLiteral("INSTITUTION_NOT_FOUND"), QStringLiteral("School not found"));
        const auto rows = ctx->db.query(QStringLiteral("SELECT * FROM pupil_logins WHERE institution_id = ? AND username = ?"),
                                        {*school, username->trimmed().toLower()});
        if (rows.empty())
            return invalidCredentials();
        const SqlRow &login = rows.front();
        const QString userId = rowText(login, QStringLiteral("user_id"));
        // The teacher lock is checked before the timed lock and the PIN, so attempts on such a
        // pupil never add misses.
        if (rowInt(login, QStringLiteral("teacher_lock")) != 0)
            return locked(std::nullopt, true);
        const qint64 now = ctx->clock.now().toSecsSinceEpoch();
        const qint64 lockedUntil = rowInt(login, QStringLiteral("locked_until"));
        // E.g. locked_until at now + 90 answers 423 with a 90 s retry, without checking the PIN or
        // counting a miss.
        if (lockedUntil > now)
            return locked(lockedUntil - now, false);
        if (!PasswordHasher::matches(rowText(login, QStringLiteral("pin_hash")), *pin)) {
            const qint64 misses = rowInt(login, QStringLiteral("failed_attempts")) + 1;
            // The kMissesBeforeLock-th miss in a row locks the account instead of being recorded.
            if (misses >= kMissesBeforeLock) {
                const qint64 wait = ctx->options.lockoutSeconds;
                // The count goes back to 0 with the lock, so once the lock expires a full run of
                // misses is needed to lock again.
                ctx->db.execute(QStringLiteral("UPDATE pupil_logins SET failed_attempts = 0, locked_until = ? WHERE user_id = ?"),
                                {now + wait, userId});
                return locked(wait, false);
            }
            ctx->db.execute(QStringLiteral("UPDATE pupil_logins SET failed_attempts = ? WHERE user_id = ?"), {misses, userId});
            return invalidCredentials();
        }
        // A correct PIN clears both the miss count and any expired lock.
        ctx->db.execute(QStringLiteral("UPDATE pupil_logins SET failed_attempts = 0, locked_until = 0 WHERE user_id = ?"), {userId});
        ctx->users.touchLogin(userId);
        const QString token = ctx->tokens.mint(userId, QStringLiteral("pupil"), kPupilTokenSeconds);
        return FakeReply::json(200, QJsonObject{{QStringLiteral("token"), token},
                                                {QStringLiteral("user"), ctx->users.json(userId).value_or(QJsonObject())}});
    });

    context.router.add(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout"), [ctx](const BackendRequest &request) {
        const QByteArray authorization = request.http.header("Authorization");
        // Anything after the 7 characters of "Bearer " is taken as the token.
        if (!authorization.startsWith("Bearer "))
            return FakeReply::error(401, QStringLiteral("AUTH_REQUIRED"), QStringLiteral("Sign in first"));
        // Revoking an unknown or already revoked token is not an error: the pupil is signed out either way.
        ctx->tokens.revoke(QString::fromLatin1(authorization.mid(7)));
        // Answers ok whether or not the token was known.
        return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
    });
}
