/*
 * Checks the SQLite app database end to end. It covers lazy file creation with the schema, version
 * and seeded rows; column defaults; key and uniqueness rules; and write validation before SQL
 * runs. It also covers wipe and re-seed, and failure handling for corrupt, half-created and closed
 * databases. The database opens on first use and runs every statement through run or transaction
 * on a session, with runTask awaiting each one. Raw SqliteConnection reads check the file state
 * directly.
 */
#include "tests/db/db_test_support.h"

#include "app/core/db/database_exception.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "app/core/db/daos/match_history_dao.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/tables/quiz_attempts_companion.h"
#include "app/core/db/tables/users.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_level_progress_companion.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <ctime>

namespace {
// The table order is the order of creation, which is why the first test sorts sqlite_master by
// rowid.
const QStringList tableOrder = {QStringLiteral("users"),          QStringLiteral("zuno_progress"),
                                QStringLiteral("zuno_level_progress"), QStringLiteral("maths_progress"),
                                QStringLiteral("ninja_progress"), QStringLiteral("daily_streak"),
                                QStringLiteral("quiz_attempts"),  QStringLiteral("match_history"),
                                QStringLiteral("ninja_config_table")};
} // namespace

class AppDatabaseTest : public DbFileTest {};

TEST_F(AppDatabaseTest, FirstStartCreatesTheFileInDocumentsWithTablesDefaultRowsAndVersion14)
{
    // The database file is expected as db.sqlite in Documents, with native separators.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Removing the folder checks that the first open also creates the missing Documents folder.
    QDir(documents).removeRecursively(); // a fresh account has no Documents folder yet
    const QString expected = QDir::toNativeSeparators(QDir(documents).filePath(QStringLiteral("db.sqlite")));
    {
        AppDatabase db;
        // Construction alone creates nothing. The first query is what creates the file.
        EXPECT_FALSE(QFile::exists(expected)) << "constructing touches no file";
        const MathsProgressData maths = runTask(db.mathsDao().getMathsProgress());
        EXPECT_EQ(maths.totalXp, 0);
        // Closed before the raw connection opens the file.
        runTask(db.close());
    }
    ASSERT_TRUE(QFile::exists(expected));
    SqliteConnection c;
    c.open(expected);
    EXPECT_EQ(c.userVersion(), 14);
    QStringList names;
    for (const SqlRow &r : c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
        names << std::get<QString>(r.value(QStringLiteral("name")));
    EXPECT_EQ(names, tableOrder);
    for (const QString &t : tableOrder) {
        const auto rows = c.query(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(t));
        const qint64 n = std::get<qint64>(rows.front().value(QStringLiteral("n")));
        // A fresh file seeds one row each in maths_progress, ninja_progress and daily_streak.
        // ninja_config_table starts empty here, unlike after clearAllData.
        const bool seeded = t == QLatin1String("maths_progress") || t == QLatin1String("ninja_progress") || t == QLatin1String("daily_streak");
        EXPECT_EQ(n, seeded ? 1 : 0) << t.toStdString();
    }
}

TEST_F(AppDatabaseTest, DefaultsWholeSecondsAndRowNumbersFollowTheSchema)
{
    auto db = openDb();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // Deleting the seeded row and inserting with no columns exercises the schema defaults on their
    // own.
    const qint64 id = runTask(db->run([&](DbSession &s) {
        s.deleteWhere(db->mathsProgress());
        return s.insert(db->mathsProgress(), {});
    }));
    const MathsProgressData row = runTask(db->mathsDao().getMathsProgress());
    EXPECT_EQ(row.id, id);
    EXPECT_GT(row.id, 1) << "AUTOINCREMENT never reuses the deleted default row's number";
    EXPECT_EQ(row.totalXp, 0);
    EXPECT_EQ(row.gamesPlayed, 0);
    EXPECT_FALSE(row.lastSyncedLocal.has_value());
    EXPECT_GE(row.lastModifiedLocal.toSecsSinceEpoch(), before);
    EXPECT_LE(row.lastModifiedLocal.toSecsSinceEpoch(), QDateTime::currentSecsSinceEpoch());
    // Timestamps read back in local time with whole seconds, not UTC.
    EXPECT_EQ(row.lastModifiedLocal.timeSpec(), Qt::LocalTime);

    // A time written with milliseconds reads back as the same second, in local time.
    MathsProgressCompanion stamp;
    // The 750 ms are dropped on the way through storage, so the value reads back as exactly
    // 12:00:00.
    stamp.lastSyncedLocal = QDateTime(QDate(2026, 4, 2), QTime(12, 0, 0, 750), Qt::LocalTime);
    runTask(db->mathsDao().updateMathsProgress(stamp));
    const MathsProgressData after = runTask(db->mathsDao().getMathsProgress());
    EXPECT_EQ(*after.lastSyncedLocal, QDateTime(QDate(2026, 4, 2), QTime(12, 0, 0), Qt::LocalTime));

    // A level row without level_id takes the next row number; a repeated level_id violates the key.
    const qint64 level = runTask(db->run([&](DbSession &s) {
        // With no level_id given, the first level row takes row number 1. That is why inserting
        // level_id 1 explicitly then violates the key.
        return s.insert(db->zunoLevelProgress(), ZunoLevelProgressCompanion::insert(2).toColumns());
    }));
    EXPECT_EQ(level, 1);
    EXPECT_THROW(runTask(db->run([&](DbSession &s) {
                     return s.insert(db->zunoLevelProgress(), ZunoLevelProgressCompanion::insert(1, qint64(1)).toColumns());
                 })),
                 DatabaseException);

    // The tuning row's id has a client default of 1.
    runTask(db->run([&](DbSession &s) { return s.insert(db->ninjaConfigTable(), {}); }));
    const auto config = runTask(db->ninjaConfigDao().getConfig());
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->spawnRateMedium, 4.0);
    EXPECT_EQ(config->minFallTime, 2.0);
}

TEST_F(AppDatabaseTest, UniqueEmailHoldsForTheEmptyTextToo)
{
    auto db = openDb();
    // The first user goes in through the DAO. A second user with the same empty email is then
    // refused by the UNIQUE constraint, so empty text is not exempt.
    runTask(db->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("a"), QString(), QStringLiteral("A"))));
    EXPECT_THROW(runTask(db->run([&](DbSession &s) {
                     return s.insert(db->users(), UsersCompanion::insert(QStringLiteral("b"), QString(), QStringLiteral("B")).toColumns());
                 })),
                 DatabaseException);
}

TEST_F(AppDatabaseTest, WriteCheckRefusesBeforeAnySqlRuns)
{
    auto db = openDb();
    MatchHistoryCompanion noResult;
    noResult.id = QStringLiteral("m1");
    noResult.gameType = QStringLiteral("duel");
    noResult.opponentName = QStringLiteral("Bo");
    // A missing result is refused by the DAO's check, which reports one failure per field as
    // "column: message".
    try {
        runTask(db->matchHistoryDao().insertMatchHistory(noResult));
        FAIL() << "insert without result was accepted";
    } catch (const InvalidDataException &e) {
        EXPECT_EQ(e.failures(), QStringList{QStringLiteral("result: is required on insert")});
    }
    // Passing result as an explicit SQL null fails the same check with one failure, so null counts
    // as missing.
    const auto nullResult = runTask(db->run([&](DbSession &s) {
        ColumnMap columns = noResult.toColumns();
        columns.emplace_back(QStringLiteral("result"), SqlValue{});
        return db->matchHistory().validateIntegrity(columns, true).size();
    }));
    EXPECT_EQ(nullResult, 1u);

    QuizAttemptsCompanion noTotal;
    noTotal.weekId = QStringLiteral("2026-W01");
    noTotal.ageCategory = QStringLiteral("junior");
    EXPECT_THROW(runTask(db->quizDao().saveQuizAttempt(noTotal)), InvalidDataException);
    // Both refusals happened before any statement, so match_history is still empty.
    EXPECT_EQ(runTask(db->run([](DbSession &s) { return s.select(QStringLiteral("SELECT * FROM match_history")).size(); })), 0u);
}

TEST_F(AppDatabaseTest, ClearAllDataLeavesOnlyFreshDefaultRows)
{
    auto db = openDb();
    runTask(db->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("n"))));
    for (int level = 1; level <= 10; ++level)
        runTask(db->run([&](DbSession &s) {
            return s.insert(db->zunoLevelProgress(), ZunoLevelProgressCompanion::insert(3, qint64(level)).toColumns());
        }));
    for (const char *week : {"2026-W01", "2026-W02"}) {
        QuizAttemptsCompanion q;
        q.weekId = QString::fromLatin1(week);
        q.ageCategory = QStringLiteral("junior");
        q.totalQuestions = qint64(10);
        runTask(db->quizDao().saveQuizAttempt(q));
    }
    MathsProgressCompanion xp;
    xp.totalXp = qint64(500);
    runTask(db->mathsDao().updateMathsProgress(xp));
    const qint64 oldMathsId = runTask(db->mathsDao().getMathsProgress()).id;

    // Wiping twice checks that a second wipe on fresh data also succeeds.
    runTask(db->clearAllData());
    runTask(db->clearAllData());

    auto count = [&](const QString &t) {
        return runTask(db->run([t](DbSession &s) { return s.select(QStringLiteral("SELECT * FROM ") + t).size(); }));
    };
    for (const QString &t : tableOrder) {
        // After a wipe, ninja_config_table is re-seeded as well, making four single-row tables.
        const bool seeded = t == QLatin1String("maths_progress") || t == QLatin1String("ninja_progress")
                            || t == QLatin1String("daily_streak") || t == QLatin1String("ninja_config_table");
        EXPECT_EQ(count(t), seeded ? 1u : 0u) << t.toStdString();
    }
    const MathsProgressData maths = runTask(db->mathsDao().getMathsProgress());
    EXPECT_EQ(maths.totalXp, 0);
    // Each wipe re-inserts the maths row with a new AUTOINCREMENT number, so two wipes move the id
    // up by 2.
    EXPECT_EQ(maths.id, oldMathsId + 2) << "each wipe inserts the default row under a new number";
    const auto config = runTask(db->ninjaConfigDao().getConfig());
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->spawnRateEasy, 7.0);
}

TEST_F(AppDatabaseTest, ClearAllDataThatFailsKeepsEveryRow)
{
    auto db = openDb();
    runTask(db->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("n"))));
    // A trigger makes the re-seeding fail half-way through the wipe.
    runTask(db->run([](DbSession &s) {
        // Makes re-seeding daily_streak abort, so the wipe fails after its deletes have run.
        s.execute(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON daily_streak BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    }));
    EXPECT_THROW(runTask(db->clearAllData()), DatabaseException);
    // The user and the old daily_streak row are both still present, so the whole wipe is rolled
    // back as one transaction.
    EXPECT_EQ(runTask(db->userDao().getAllUsers()).size(), 1u);
    EXPECT_EQ(runTask(db->run([](DbSession &s) { return s.select(QStringLiteral("SELECT * FROM daily_streak")).size(); })), 1u);
}

TEST_F(AppDatabaseTest, CorruptFileFailsEveryCallWithAClearErrorAndIsKept)
{
    // 4096 bytes of 'x' form a file SQLite cannot read as a database.
    const QByteArray garbage(4096, 'x');
    ASSERT_TRUE(writeTestFile(path(), garbage));

    auto db = openDb();
    EXPECT_THROW(runTask(db->mathsDao().getMathsProgress()), DatabaseException);
    try {
        runTask(db->userDao().getAllUsers());
        FAIL() << "a second call on a broken database succeeded";
    } catch (const DatabaseException &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.message().toStdString();
    }
    const auto errors = LogCapture::entries(LogLevel::error);
    // The failed open is remembered, so later calls fail without retrying or logging again.
    ASSERT_EQ(errors.size(), 1) << "the opening is tried and logged once";
    EXPECT_TRUE(errors.front().message.startsWith(QStringLiteral("AppDatabase: Could not open the local database at ")));
    db.reset();
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The unreadable file is left byte-for-byte as it was.
    EXPECT_EQ(file.readAll(), garbage) << "the file is never deleted or rewritten";
}

TEST_F(AppDatabaseTest, InterruptedCreationLeavesNoHalfSchema)
{
    {
        SqliteConnection c;
        c.open(path());
        // An object in the way of one table makes the creation step fail after several tables.
        c.exec(QStringLiteral("CREATE VIEW daily_streak AS SELECT 1 AS x;"));
    }
    auto db = openDb();
    EXPECT_THROW(runTask(db->userDao().getAllUsers()), DatabaseException);
    db.reset();
    // user_version 0 and no tables show the creation step was rolled back as a whole.
    EXPECT_EQ(rawInt(QStringLiteral("PRAGMA user_version")), 0);
    EXPECT_EQ(rawInt(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")), 0);
}

TEST_F(AppDatabaseTest, ClosedDatabaseRefusesStatements)
{
    auto db = openDb();
    runTask(db->mathsDao().getMathsProgress());
    runTask(db->close());
    EXPECT_THROW(runTask(db->mathsDao().getMathsProgress()), DatabaseException);
}

TEST_F(AppDatabaseTest, TransactionRollsBackEveryStatementOnError)
{
    auto db = openDb();
    // The insert runs first and the throw comes after, so an empty users table proves the
    // transaction rolled back.
    EXPECT_THROW(runTask(db->transaction([&](DbSession &s) {
                     s.insert(db->users(), UsersCompanion::insert(QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("A")).toColumns());
                     throw std::runtime_error("stop");
                 })),
                 std::runtime_error);
    EXPECT_TRUE(runTask(db->userDao().getAllUsers()).empty());
}

TEST(CurrentWeekIdTest, KeysOfTheWeekTable)
{
    struct Case {
        QDateTime at;
        const char *key;
    };
    auto local = [](int y, int mo, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime); };
    // Keys are the year plus a week count that restarts each January, not ISO weeks: 2024-12-31 is
    // W53 but 2025-01-01 is W01. Early January before the first boundary is W00. The boundary
    // itself is exclusive: 2027-01-03 00:00:00 is still W00 and one second later is W01.
    const Case cases[] = {
        {local(2027, 1, 1, 12, 0), "2027-W00"},   {local(2027, 1, 3, 0, 0, 0), "2027-W00"},
        {local(2027, 1, 3, 0, 0, 1), "2027-W01"}, {local(2027, 1, 4, 0, 0), "2027-W01"},
        {local(2024, 12, 30, 9, 0), "2024-W53"},  {local(2024, 12, 31, 23, 59), "2024-W53"},
        {local(2025, 1, 1, 0, 0), "2025-W01"},    {local(2026, 2, 2, 10, 0), "2026-W06"},
        {local(2026, 12, 13, 15, 0), "2026-W50"}, {local(2026, 12, 31, 12, 0), "2026-W53"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppDatabase::currentWeekId(c.at), QLatin1String(c.key)) << c.at.toString(Qt::ISODate).toStdString();
}

TEST(CurrentWeekIdTest, SummerTimeMondayKeepsThePreviousWeekForItsFirstHour)
{
    // Switches the process zone through the environment and tzset. The checks use EXPECT rather
    // than ASSERT, so the switch back to UTC at the end always runs.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    auto local = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime); };
    EXPECT_EQ(AppDatabase::currentWeekId(local(2026, 5, 31, 23, 30)), QStringLiteral("2026-W22"));
    // In summer time, Monday 00:30 still belongs to the previous week and 01:30 to the new one,
    // while in winter Monday 00:30 already belongs to the new week.
    EXPECT_EQ(AppDatabase::currentWeekId(local(2026, 6, 1, 0, 30)), QStringLiteral("2026-W22"));
    EXPECT_EQ(AppDatabase::currentWeekId(local(2026, 6, 1, 1, 30)), QStringLiteral("2026-W23"));
    EXPECT_EQ(AppDatabase::currentWeekId(local(2026, 1, 5, 0, 30)), QStringLiteral("2026-W02")) << "winter: midnight";
    qputenv("TZ", "UTC");
    tzset();
}
