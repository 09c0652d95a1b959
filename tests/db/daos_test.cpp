/*
 * Exercises the DAOs of AppDatabase against a real file that is opened fresh for each test. It
 * covers single-row tables that create their row on first read and fail on any other row count,
 * user upsert and patch, weekly quiz attempts, match-history sync states, Zuno stars, the ninja
 * tuning config and table watchers. Each test drives the asynchronous DAO tasks to completion with
 * runTask and inspects tables through DbSession statements or rowCount. Watch tests subscribe
 * first, then use waitUntil or settle so that queued database work and posted notifications have
 * arrived before they count what was delivered.
 */
#include "tests/db/db_test_support.h"

#include "app/core/db/database_exception.h"
#include "app/core/db/daos/match_history_dao.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/daos/zuno_dao.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_config_table_companion.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/quiz_attempts_companion.h"
#include "app/core/db/tables/user.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_level_progress_companion.h"
#include "app/core/db/tables/zuno_progress.h"
#include "app/core/db/tables/zuno_progress_companion.h"
#include "app/core/db/tables/zuno_progress_data.h"

// Fixture that gives every test its own AppDatabase on the temporary file from DbFileTest, plus
// small helpers that build rows with only the columns the tests need.
class DaosTest : public DbFileTest {
protected:
    // A new database per test on the fixture's fresh folder, so rows written by one test are never
    // seen by another.
    void SetUp() override { db = openDb(); }
    std::unique_ptr<AppDatabase> db;

    // Counts rows by fetching them all and taking the size. The table name is pasted into the SQL
    // text, so only literal table names are passed in.
    size_t rowCount(const QString &table)
    {
        return runTask(db->run([table](DbSession &s) { return s.select(QStringLiteral("SELECT * FROM ") + table).size(); }));
    }
    // Fills the columns a match needs. An empty status leaves syncStatus unset, so the column
    // default is stored, and MatchHistoryPendingRowsAndDuplicateIds expects that default to read
    // back as "local_only".
    void insertMatch(const QString &id, const QString &status)
    {
        MatchHistoryCompanion m;
        m.id = id;
        m.gameType = QStringLiteral("raduza_dired");
        m.opponentName = QStringLiteral("Bo");
        m.result = QStringLiteral("tie");
        // Only a non-empty status is written; assigning an empty string would store it instead of
        // the default.
        if (!status.isEmpty())
            m.syncStatus = status;
        runTask(db->matchHistoryDao().insertMatchHistory(m));
    }
    // A minimal attempt for one week. totalScore, startedAt and the other columns stay unset, so
    // each save writes only what the caller adds.
    static QuizAttemptsCompanion attempt(const QString &week)
    {
        QuizAttemptsCompanion q;
        q.weekId = week;
        q.ageCategory = QStringLiteral("junior");
        q.totalQuestions = qint64(10);
        return q;
    }
};

TEST_F(DaosTest, SingleRowGetOrCreateUpdateAndTooManyRows)
{
    // Empties the table first, so the following get has to create the row itself.
    runTask(db->run([&](DbSession &s) { s.deleteWhere(db->mathsProgress()); }));
    // A created row starts from the column defaults, hence totalXp 0.
    const MathsProgressData first = runTask(db->mathsDao().getMathsProgress());
    EXPECT_EQ(first.totalXp, 0);
    // A second get returns the same row unchanged instead of adding another one, and rowCount
    // confirms that only one exists.
    EXPECT_EQ(runTask(db->mathsDao().getMathsProgress()), first);
    EXPECT_EQ(rowCount(QStringLiteral("maths_progress")), 1u);

    // Read before the update so the whole row can be compared afterwards, not just the changed
    // column.
    const NinjaProgressData ninja = runTask(db->ninjaDao().getNinjaProgress());
    NinjaProgressCompanion xp;
    xp.totalXp = qint64(40);
    // The companion sets only totalXp, so every other column must keep its earlier value.
    runTask(db->ninjaDao().updateNinjaProgress(xp));
    NinjaProgressData expected = ninja;
    expected.totalXp = 40;
    EXPECT_EQ(runTask(db->ninjaDao().getNinjaProgress()), expected) << "only total_xp changes";

    // Adds a second daily_streak row beside the one the file already holds (the next test shows a
    // fresh file reports "found 2" after one insert).
    runTask(db->run([&](DbSession &s) { s.insert(db->dailyStreak(), {}); }));
    // With two rows present, both the read and the update refuse to pick one and throw instead.
    EXPECT_THROW(runTask(db->streakDao().getDailyStreak()), DatabaseException);
    EXPECT_THROW(runTask(db->streakDao().updateDailyStreak(DailyStreakCompanion{})), DatabaseException);
}

TEST_F(DaosTest, SingleRowErrorsNameTheDaoAndTheTable)
{
    // Each insert adds a second row to a table that already has one, so all three DAOs see a count
    // of 2.
    runTask(db->run([&](DbSession &s) {
        s.insert(db->mathsProgress(), {});
        s.insert(db->ninjaProgress(), {});
        s.insert(db->dailyStreak(), {});
    }));
    // Runs a task and returns the DatabaseException text, or "no error", so a missing throw shows
    // up as a mismatched string rather than an uncaught failure.
    const auto message = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (const DatabaseException &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    // The message names the DAO, the table and the row count found, e.g. 2 rows in maths_progress.
    EXPECT_EQ(message(db->mathsDao().getMathsProgress()), QStringLiteral("MathsDao: expected one row in maths_progress, found 2"));
    EXPECT_EQ(message(db->ninjaDao().updateNinjaProgress({})), QStringLiteral("NinjaDao: expected one row in ninja_progress, found 2"));
    EXPECT_EQ(message(db->streakDao().getDailyStreak()), QStringLiteral("StreakDao: expected one row in daily_streak, found 2"));

    QStringList errors;
    // A watcher hits the same check. The error arrives through the stream's error handler with the
    // same text, so the test waits for exactly one error.
    auto sub = db->mathsDao().watchMathsProgress().listen([](const MathsProgressData &) {},
                                                          [&](const StreamError &e) { errors << e.message; });
    ASSERT_TRUE(waitUntil([&]() { return errors.size() == 1; }));
    EXPECT_EQ(errors.front(), QStringLiteral("MathsDao: expected one row in maths_progress, found 2"));
}

TEST_F(DaosTest, ConcurrentGetOrCreateOnAnEmptyTableMakesOneRow)
{
    // Both tables are emptied so that every get and update below starts from no row at all.
    runTask(db->run([&](DbSession &s) {
        s.deleteWhere(db->mathsProgress());
        s.deleteWhere(db->dailyStreak());
    }));
    // Started together, neither awaited before the other begins.
    auto a = db->mathsDao().getMathsProgress();
    auto b = db->mathsDao().getMathsProgress();
    // An update on an empty table first creates the row and then applies currentStreak 2 to it.
    auto c = db->streakDao().updateDailyStreak(DailyStreakCompanion{.currentStreak = qint64(2)});
    // d was created after c and must see c's value of 2, so the queued work is expected to run in
    // the order the tasks were created.
    auto d = db->streakDao().getDailyStreak();
    auto e = db->zunoDao().getZunoProgress();
    auto f = db->zunoDao().getZunoProgress();
    // The two concurrent gets must return identical rows, meaning the second one found the row the
    // first one created.
    EXPECT_EQ(runTask(std::move(a)), runTask(std::move(b)));
    runTask(std::move(c));
    EXPECT_EQ(runTask(std::move(d)).currentStreak, 2);
    const ZunoProgressData z = runTask(std::move(e));
    EXPECT_EQ(z, runTask(std::move(f)));
    // The created Zuno row carries the column default of 1 for highestUnlockedSection.
    EXPECT_EQ(z.highestUnlockedSection, 1);
    // However many gets ran at once, each table ends with a single row.
    EXPECT_EQ(rowCount(QStringLiteral("maths_progress")), 1u);
    EXPECT_EQ(rowCount(QStringLiteral("daily_streak")), 1u);
    EXPECT_EQ(rowCount(QStringLiteral("zuno_progress")), 1u);
}

TEST_F(DaosTest, UsersUpsertReplacesWholeRowAndPatchSetsOnlyPresentColumns)
{
    // Patching a uid that does not exist changes 0 rows and creates nothing, as the following
    // getUser shows.
    EXPECT_EQ(runTask(db->userDao().patchUser(QStringLiteral("u1"), UsersCompanion{.displayName = QStringLiteral("x")})), 0);
    EXPECT_FALSE(runTask(db->userDao().getUser(QStringLiteral("u1"))).has_value());

    // The insert factory fills the required uid, email and display name. avatarKey and createdAt
    // are set on top of it.
    UsersCompanion full = UsersCompanion::insert(QStringLiteral("u1"), QStringLiteral("a@x"), QStringLiteral("Ann"));
    full.avatarKey = QStringLiteral("fox");
    // A local-time value that must come back equal after being stored and read.
    full.createdAt = QDateTime(QDate(2025, 9, 1), QTime(8, 0), Qt::LocalTime);
    runTask(db->userDao().upsertUser(full));
    // A patch that sets only ageRange reports 1 changed row and leaves avatarKey and createdAt
    // untouched.
    EXPECT_EQ(runTask(db->userDao().patchUser(QStringLiteral("u1"), UsersCompanion{.ageRange = QStringLiteral("8-10")})), 1);
    // A patch with no columns set writes nothing and reports 0, even though the row exists.
    EXPECT_EQ(runTask(db->userDao().patchUser(QStringLiteral("u1"), UsersCompanion{})), 0);
    const User patched = *runTask(db->userDao().getUser(QStringLiteral("u1")));
    EXPECT_EQ(patched.avatarKey, QStringLiteral("fox"));
    EXPECT_EQ(patched.ageRange, QStringLiteral("8-10"));
    EXPECT_EQ(patched.createdAt, full.createdAt.value());

    // Same e-mail, other uid: REPLACE removes the conflicting row; absent columns end up NULL.
    runTask(db->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u2"), QStringLiteral("a@x"), QStringLiteral("Bea"))));
    // After the replace only one user is left, and it is the new uid.
    const auto all = runTask(db->userDao().getAllUsers());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().uid, QStringLiteral("u2"));
    // avatarKey was not set in the second upsert, so the replaced row has none. The whole row is
    // rewritten, not merged.
    EXPECT_FALSE(all.front().avatarKey.has_value());
}

TEST_F(DaosTest, QuizAttemptsOnePerWeekAndPointTotals)
{
    // With no attempts stored, the total is 0 rather than an error or a null.
    EXPECT_EQ(runTask(db->quizDao().getTotalQuizPoints()), 0);
    const QDateTime now(QDate(2026, 2, 2), QTime(10, 0), Qt::LocalTime);
    // Both saves use the week id derived from now, so they address the same attempt.
    QuizAttemptsCompanion first = attempt(AppDatabase::currentWeekId(now));
    first.startedAt = QDateTime(QDate(2026, 2, 2), QTime(9, 0), Qt::LocalTime);
    first.answersJson = QStringLiteral("[-1,-1]");
    runTask(db->quizDao().saveQuizAttempt(first));
    // The second save for the same week merges into the first attempt: its present columns
    // overwrite the stored ones and its absent columns leave them as they were.
    QuizAttemptsCompanion finish = attempt(AppDatabase::currentWeekId(now));
    finish.syncStatus = QStringLiteral("completed_pending_sync");
    finish.totalScore = qint64(30);
    runTask(db->quizDao().saveQuizAttempt(finish));

    const auto saved = runTask(db->quizDao().getThisWeeksAttempt(now));
    ASSERT_TRUE(saved.has_value());
    // The week id that currentWeekId produced for the chosen date.
    EXPECT_EQ(saved->weekId, QStringLiteral("2026-W06"));
    EXPECT_EQ(saved->syncStatus, QStringLiteral("completed_pending_sync"));
    EXPECT_EQ(saved->totalScore, 30);
    EXPECT_EQ(saved->startedAt, first.startedAt.value()) << "columns the second save left out are kept";
    EXPECT_EQ(saved->answersJson, QStringLiteral("[-1,-1]"));
    // Seven days later is a different week, which has no attempt.
    EXPECT_FALSE(runTask(db->quizDao().getThisWeeksAttempt(now.addDays(7))).has_value());

    runTask(db->quizDao().saveQuizAttempt(attempt(QStringLiteral("2026-W07")))); // no score: adds nothing
    QuizAttemptsCompanion other = attempt(QStringLiteral("2026-W08"));
    other.totalScore = qint64(12);
    runTask(db->quizDao().saveQuizAttempt(other));
    // 30 from week W06 plus 12 from W08; W07 has no score and adds nothing, giving 42.
    EXPECT_EQ(runTask(db->quizDao().getTotalQuizPoints()), 42);
    // Three weeks give three rows, because the two W06 saves shared one row.
    EXPECT_EQ(rowCount(QStringLiteral("quiz_attempts")), 3u);
}

TEST_F(DaosTest, MatchHistoryPendingRowsAndDuplicateIds)
{
    // An empty table gives an empty list.
    EXPECT_TRUE(runTask(db->matchHistoryDao().getPendingMatchHistorySyncs()).empty());
    // m1 gets the default sync status, m2 is already synced and m3 is explicitly pending.
    insertMatch(QStringLiteral("m1"), {});
    insertMatch(QStringLiteral("m2"), QStringLiteral("synced"));
    insertMatch(QStringLiteral("m3"), QStringLiteral("pending_sync"));
    // A second m1 violates the unique id and throws; the first m1 stays stored unchanged.
    EXPECT_THROW(insertMatch(QStringLiteral("m1"), {}), DatabaseException);
    // Every match except the synced one counts as pending: m1 with its default status and m3.
    const auto pending = runTask(db->matchHistoryDao().getPendingMatchHistorySyncs());
    ASSERT_EQ(pending.size(), 2u);
    // Results come back as m1 followed by m3, with the defaulted status and xpEarned visible on
    // m1.
    EXPECT_EQ(pending[0].id, QStringLiteral("m1"));
    EXPECT_EQ(pending[0].syncStatus, QStringLiteral("local_only"));
    EXPECT_EQ(pending[0].xpEarned, 0);
    EXPECT_EQ(pending[1].id, QStringLiteral("m3"));
}

TEST_F(DaosTest, ZunoProgressAndStars)
{
    // With no level rows stored, the star total is 0.
    EXPECT_EQ(runTask(db->zunoDao().getTotalZunoStars()), 0);
    // Reads the single progress row, whose default section is 1.
    const ZunoProgressData progress = runTask(db->zunoDao().getZunoProgress());
    EXPECT_EQ(progress.highestUnlockedSection, 1);
    runTask(db->run([&](DbSession &s) {
        // A second progress row is added directly. getZunoProgress does not throw on it but keeps
        // returning the earlier row.
        s.insert(db->zunoProgress(), ZunoProgressCompanion{.highestUnlockedSection = qint64(4)}.toColumns());
        s.insert(db->zunoLevelProgress(), ZunoLevelProgressCompanion::insert(3, qint64(1)).toColumns());
        s.insert(db->zunoLevelProgress(), ZunoLevelProgressCompanion::insert(2, qint64(2)).toColumns());
    }));
    EXPECT_EQ(runTask(db->zunoDao().getZunoProgress()), progress) << "the first stored row wins";
    // The total is the sum of stars_earned over the two level rows, which is 5.
    EXPECT_EQ(runTask(db->zunoDao().getTotalZunoStars()), 5);
}

TEST_F(DaosTest, NinjaConfigUpsertInsertsThenUpdatesInPlace)
{
    // A fresh file has no config row, and getConfig reports that as an empty optional instead of
    // creating one.
    EXPECT_FALSE(runTask(db->ninjaConfigDao().getConfig()).has_value());
    // The fixed id 1 makes the second upsert address the same row.
    NinjaConfigTableCompanion config{.id = qint64(1), .spawnRateEasy = 5.5};
    runTask(db->ninjaConfigDao().upsertConfig(config));
    config.spawnRateEasy = 6.0;
    config.lastSyncedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::LocalTime);
    // The second upsert updates the row in place, changing spawnRateEasy and adding lastSyncedAt.
    runTask(db->ninjaConfigDao().upsertConfig(config));
    const auto stored = runTask(db->ninjaConfigDao().getConfig());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->spawnRateEasy, 6.0);
    // fallTimeMedium was never set by either save, so it keeps its column default.
    EXPECT_EQ(stored->fallTimeMedium, 6.5);
    EXPECT_TRUE(stored->lastSyncedAt.has_value());
    // Two upserts of the same id still leave a single row.
    EXPECT_EQ(rowCount(QStringLiteral("ninja_config_table")), 1u);
}

TEST_F(DaosTest, WatchersHearEachChangeOfTheirTableOnceAfterCommit)
{
    QList<std::optional<User>> users;
    QList<MathsProgressData> maths;
    // Each stream emits its current value as soon as it is listened to, which is why both lists
    // fill to 1 before any write happens.
    auto userSub = db->userDao().watchUser(QStringLiteral("u1")).listen([&](const std::optional<User> &u) { users << u; });
    auto mathsSub = db->mathsDao().watchMathsProgress().listen([&](const MathsProgressData &m) { maths << m; });
    ASSERT_TRUE(waitUntil([&]() { return users.size() == 1 && maths.size() == 1; }));
    EXPECT_FALSE(users.front().has_value()) << "no row yet: null";

    // Inserting the watched uid is one change of users, so exactly one more value arrives.
    runTask(db->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u1"), QStringLiteral("e"), QStringLiteral("Ann"))));
    ASSERT_TRUE(waitUntil([&]() { return users.size() == 2; }));
    EXPECT_EQ(users.back()->displayName, QStringLiteral("Ann"));

    // An update that matches no row, and writes of other tables, tell nobody here.
    runTask(db->userDao().patchUser(QStringLiteral("nobody"), UsersCompanion{.displayName = QStringLiteral("x")}));
    runTask(db->ninjaDao().updateNinjaProgress(NinjaProgressCompanion{.totalXp = qint64(5)}));
    // A custom statement that writes no row, right after one that did, is no change either.
    runTask(db->run([](DbSession &s) {
        // The third argument names users among the tables this statement may touch, but CREATE
        // TABLE writes no row there, so no watcher is notified.
        return s.execute(QStringLiteral("CREATE TABLE scratch (x INTEGER);"), {}, {QStringLiteral("users")});
    }));
    // Drains the database queue and the posted deliveries, so the counts below include anything
    // that was going to arrive.
    settle(*db);
    EXPECT_EQ(users.size(), 2);
    EXPECT_EQ(maths.size(), 1);

    // A transaction with several writes to one table is one change, told after the commit.
    runTask(db->transaction([&](DbSession &s) {
        s.update(db->mathsProgress(), MathsProgressCompanion{.totalXp = qint64(10)}.toColumns());
        s.update(db->mathsProgress(), MathsProgressCompanion{.gamesPlayed = qint64(1)}.toColumns());
    }));
    settle(*db);
    // Exactly one new value arrives, and it carries both totalXp 10 and gamesPlayed 1.
    ASSERT_EQ(maths.size(), 2);
    EXPECT_EQ(maths.back().totalXp, 10);
    EXPECT_EQ(maths.back().gamesPlayed, 1);

    // A rolled-back transaction changed nothing.
    EXPECT_THROW(runTask(db->transaction([&](DbSession &s) {
                     s.update(db->mathsProgress(), MathsProgressCompanion{.totalXp = qint64(99)}.toColumns());
                     throw std::runtime_error("abort");
                 })),
                 std::runtime_error);
    settle(*db);
    // A rolled-back write delivers nothing to the watcher.
    EXPECT_EQ(maths.size(), 2);
}

TEST_F(DaosTest, SingleRowWatchReportsAnErrorAndRecovers)
{
    QList<qint64> values;
    QStringList errors;
    // Listens with both a value handler and an error handler. The stream must go on delivering
    // values after an error.
    auto sub = db->streakDao().watchDailyStreak().listen([&](const DailyStreakData &d) { values << d.currentStreak; },
                                                         [&](const StreamError &e) { errors << e.message; });
    ASSERT_TRUE(waitUntil([&]() { return values.size() == 1; }));
    // Deleting the only row makes the next read see 0 rows, which reaches the listener as an
    // error.
    runTask(db->run([&](DbSession &s) { s.deleteWhere(db->dailyStreak()); }));
    ASSERT_TRUE(waitUntil([&]() { return errors.size() == 1; }));
    EXPECT_TRUE(errors.front().contains(QStringLiteral("found 0")));
    // Once a row exists again the same subscription delivers its value, 3.
    runTask(db->run([&](DbSession &s) { s.insert(db->dailyStreak(), DailyStreakCompanion{.currentStreak = qint64(3)}.toColumns()); }));
    ASSERT_TRUE(waitUntil([&]() { return values.size() == 2; }));
    EXPECT_EQ(values.back(), 3);
}

TEST_F(DaosTest, DateTimeOutOfRangeInTheFileIsAClearReadError)
{
    runTask(db->run([](DbSession &s) {
        // Writes a created_at value that no date-time can hold, straight into the file, so that
        // only the read path can catch it.
        s.execute(QStringLiteral("INSERT INTO users (uid, email, display_name, created_at) VALUES ('u1', 'e', 'A', ?);"),
                  {qint64(9300000000000000000ULL)});
    }));
    // Reading this user must throw a DatabaseException; returning any date counts as a failure.
    try {
        runTask(db->userDao().getUser(QStringLiteral("u1")));
        FAIL() << "an overflowing date-time was read";
    } catch (const DatabaseException &e) {
        // The error names the created_at column, so the faulty field can be found from the message
        // alone.
        EXPECT_TRUE(e.message().contains(QStringLiteral("created_at"))) << e.message().toStdString();
    }
}
