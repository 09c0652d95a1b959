/*
 * Upgrades files built to look as each older schema version left them, then compares the result
 * with a freshly created file. createdByRow and rowsRunFor describe which upgrade rows run for a
 * given starting user_version. buildFixture turns that into a file holding users plus every table
 * that no running row would create, minus the columns the running rows add, with one known row per
 * table. Each test opens an AppDatabase on such a file and checks which data survives, that
 * user_version ends at 14, what structure results, and which warnings LogCapture recorded.
 */
#include "tests/db/db_test_support.h"

#include "app/core/db/database_exception.h"
#include "app/core/db/schema_migrator.h"
#include "app/core/db/upload_stamp_guard.h"
#include "tests/support/log_capture.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/daos/zuno_dao.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/zuno_level_progress.h"

#include <set>

namespace {
// Tables each upgrade row creates, and the columns rows 9 and 11 add (row 12 adds the upload stamp guards).
const std::map<int, QStringList> createdByRow = {
    {1, {QStringLiteral("zuno_progress"), QStringLiteral("zuno_level_progress")}},
    {2, {QStringLiteral("maths_progress")}},
    {3, {QStringLiteral("ninja_progress")}},
    {4, {QStringLiteral("daily_streak")}},
    {5, {QStringLiteral("quiz_attempts")}},
    {6, {QStringLiteral("quiz_attempts")}},
    {7, {QStringLiteral("match_history")}},
    {8, {QStringLiteral("maths_progress"), QStringLiteral("ninja_progress"), QStringLiteral("zuno_progress"), QStringLiteral("daily_streak")}},
    {10, {QStringLiteral("ninja_config_table")}},
};

// Each pair {row, limit} means that row runs when v is below limit; row 1 runs only for v = 1. For
// example, v = 9 gives rows {9, 10, 11, 12}, v = 13 gives {12}, and v = 15 gives none.
std::set<int> rowsRunFor(int v)
{
    std::set<int> rows;
    if (v == 1)
        rows.insert(1);
    const std::pair<int, int> below[] = {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 12}, {11, 13}, {12, 14}};
    for (auto [row, limit] : below)
        if (v < limit)
            rows.insert(row);
    return rows;
}

// The structure SQLite reports for a table: columns (name, type, not null, default, pk) and indexes.
QStringList structureOf(SqliteConnection &c, const QString &table)
{
    // One line per column with its name, type, not-null flag, default and primary-key position, so
    // any difference in these shows up in the comparison.
    QStringList out;
    for (const SqlRow &r : c.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        out << QStringLiteral("col %1 %2 nn=%3 dflt=%4 pk=%5")
                   .arg(sqlValueText(r.value(QStringLiteral("name"))), sqlValueText(r.value(QStringLiteral("type"))),
                        sqlValueText(r.value(QStringLiteral("notnull"))), sqlValueText(r.value(QStringLiteral("dflt_value"))),
                        sqlValueText(r.value(QStringLiteral("pk"))));
    // Each index is described by its unique flag, origin and column list. The index names
    // themselves are not included.
    QStringList indexes;
    for (const SqlRow &r : c.query(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table))) {
        QStringList cols;
        const QString name = sqlValueText(r.value(QStringLiteral("name")));
        for (const SqlRow &ic : c.query(QStringLiteral("PRAGMA index_info(\"%1\")").arg(name)))
            cols << sqlValueText(ic.value(QStringLiteral("name")));
        indexes << QStringLiteral("index unique=%1 origin=%2 (%3)")
                       .arg(sqlValueText(r.value(QStringLiteral("unique"))), sqlValueText(r.value(QStringLiteral("origin"))), cols.join(u','));
    }
    indexes.sort();
    return out + indexes;
}

// The tables whose structure is compared between an upgraded file and a fresh one.
const QStringList allTables = {QStringLiteral("users"),          QStringLiteral("zuno_progress"),
                               QStringLiteral("zuno_level_progress"), QStringLiteral("maths_progress"),
                               QStringLiteral("ninja_progress"), QStringLiteral("daily_streak"),
                               QStringLiteral("quiz_attempts"),  QStringLiteral("match_history"),
                               QStringLiteral("ninja_config_table")};
} // namespace

class MigrationsTest : public DbFileTest {
protected:
    // A file as release v left it, by the rule: users plus the tables that the rows not run for v
    // would create, each with its current columns minus those that the rows run for v add; a row in
    // every table.
    void buildFixture(int v)
    {
        // This instance is used only for its table descriptors and never runs a statement.
        AppDatabase tables(path() + QStringLiteral(".unused")); // only for its descriptors
        const std::set<int> run = rowsRunFor(v);
        QStringList present = {QStringLiteral("users")};
        // A table is present in the fixture when at least one row that creates it is not run for
        // v, which means the table existed before.
        for (const auto &[row, names] : createdByRow)
            if (!run.count(row))
                for (const QString &n : names)
                    if (!present.contains(n))
                        present << n;
        SqliteConnection c;
        c.open(path());
        for (const TableInfo *t : tables.allTables()) {
            if (!present.contains(t->actualTableName()))
                continue;
            QStringList without;
            // When row 9 will run, the fixture's level table lacks the two stamp columns that row
            // 9 adds.
            if (t->actualTableName() == QLatin1String("zuno_level_progress") && run.count(9))
                without = {QStringLiteral("last_modified_local"), QStringLiteral("last_synced_local")};
            // When row 11 will run, users lacks the four school columns that row 11 adds.
            if (t->actualTableName() == QLatin1String("users") && run.count(11))
                without = {QStringLiteral("institution_id"), QStringLiteral("institution_name"),
                           QStringLiteral("institution_code"), QStringLiteral("institution_role")};
            c.exec(t->createStatement({}, without));
            // The upload-stamp guards already exist in the fixture unless row 12 is about to
            // create them.
            if (!run.count(12) && UploadStampGuard::applies(*t))
                c.exec(UploadStampGuard::createStatement(*t));
        }
        auto has = [&](const char *t) { return present.contains(QLatin1String(t)); };
        // One row with known values per present table; the upgrade tests check these values to
        // tell kept data from recreated data.
        c.exec(QStringLiteral("INSERT INTO users (uid, email, display_name, avatar_key) VALUES ('u1', 'a@x', 'Ann', 'fox');"));
        if (has("zuno_progress"))
            c.exec(QStringLiteral("INSERT INTO zuno_progress (highest_unlocked_section) VALUES (4);"));
        if (has("zuno_level_progress"))
            c.exec(QStringLiteral("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (1, 3), (2, 2);"));
        if (has("maths_progress"))
            c.exec(QStringLiteral("INSERT INTO maths_progress (total_xp) VALUES (120);"));
        if (has("ninja_progress"))
            c.exec(QStringLiteral("INSERT INTO ninja_progress (total_xp) VALUES (80);"));
        if (has("daily_streak"))
            c.exec(QStringLiteral("INSERT INTO daily_streak (current_streak, played_dates) VALUES (5, '[\"2026-01-01\"]');"));
        if (has("quiz_attempts"))
            c.exec(QStringLiteral("INSERT INTO quiz_attempts (week_id, age_category, total_questions, total_score) VALUES ('2026-W01', 'junior', 10, 30);"));
        if (has("match_history"))
            c.exec(QStringLiteral("INSERT INTO match_history (id, game_type, opponent_name, result) VALUES ('m1', 'duel', 'Bo', 'win');"));
        if (has("ninja_config_table"))
            c.exec(QStringLiteral("INSERT INTO ninja_config_table (id, spawn_rate_easy) VALUES (1, 5.5);"));
        // The migrator reads this version to decide which rows to run.
        c.setUserVersion(v);
    }

    // Lists the structure of every table, followed by each trigger with its SQL, so that guard
    // triggers are compared too.
    QStringList fullStructure(const QString &file)
    {
        SqliteConnection c;
        c.open(file);
        QStringList out;
        for (const QString &t : allTables)
            out << t << structureOf(c, t);
        for (const SqlRow &r : c.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name")))
            out << QStringLiteral("trigger %1: %2").arg(sqlValueText(r.value(QStringLiteral("name"))), sqlValueText(r.value(QStringLiteral("sql"))));
        return out;
    }
};

TEST_F(MigrationsTest, EveryOlderVersionUpgradesTo14KeepingWhatItShould)
{
    // The structure a fresh start makes, to compare each upgraded file with.
    const QString freshPath = dir_.filePath(QStringLiteral("fresh.sqlite"));
    {
        // A fresh file upgraded by nothing; its structure is the expected result for every
        // starting version.
        AppDatabase fresh(freshPath);
        runTask(fresh.userDao().getAllUsers());
    }
    const QStringList expectedStructure = fullStructure(freshPath);

    // Every version from 1 to 13, plus 15, which lies above the current version and must still end
    // at 14 with its rows intact.
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}) {
        SCOPED_TRACE(QStringLiteral("from version %1").arg(v).toStdString());
        QFile::remove(path());
        buildFixture(v);
        // Stamps written during the upgrade must not be older than this moment.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // The log is cleared per version so warnings are counted for each upgrade separately.
        LogCapture::clear();
        {
            AppDatabase db(path());
            const auto users = runTask(db.userDao().getAllUsers());
            ASSERT_EQ(users.size(), 1u);
            EXPECT_EQ(users.front().avatarKey, QStringLiteral("fox"));
            EXPECT_FALSE(users.front().institutionId.has_value());

            const bool totalsDropped = v < 9; // row 8 rebuilds the four totals tables on purpose
            // For v below 3, maths_progress was also absent from the fixture, so it starts from
            // the defaults.
            EXPECT_EQ(runTask(db.mathsDao().getMathsProgress()).totalXp, totalsDropped || v < 3 ? 0 : 120);
            EXPECT_EQ(runTask(db.ninjaDao().getNinjaProgress()).totalXp, totalsDropped || v < 4 ? 0 : 80);
            EXPECT_EQ(runTask(db.streakDao().getDailyStreak()).currentStreak, totalsDropped || v < 5 ? 0 : 5);
            const size_t zunoRows = runTask(db.run([](DbSession &s) { return s.select(QStringLiteral("SELECT * FROM zuno_progress")).size(); }));
            EXPECT_EQ(zunoRows, totalsDropped ? 0u : 1u);

            const auto levels = runTask(db.run([&](DbSession &s) { return s.selectRows(db.zunoLevelProgress()); }));
            // For v = 1, row 1 creates zuno_level_progress, so the fixture had no level rows to
            // keep.
            ASSERT_EQ(levels.size(), v == 1 ? 0u : 2u);
            for (const auto &level : levels) {
                if (v < 10) {
                    // For v below 10, row 9 adds the stamp columns and fills last_modified_local
                    // with the upgrade time.
                    EXPECT_GE(level.lastModifiedLocal.toSecsSinceEpoch(), before) << "stamped with the upgrade time";
                    EXPECT_FALSE(level.lastSyncedLocal.has_value());
                }
            }
            EXPECT_EQ(runTask(db.zunoDao().getTotalZunoStars()), v == 1 ? 0 : 5);

            EXPECT_EQ(runTask(db.quizDao().getTotalQuizPoints()), v < 7 ? 0 : 30) << "row 6 drops the attempts of v < 7";
            const size_t matches = runTask(db.run([](DbSession &s) { return s.select(QStringLiteral("SELECT * FROM match_history")).size(); }));
            // For v below 8, row 7 creates match_history, so the fixture's match row never
            // existed.
            EXPECT_EQ(matches, v < 8 ? 0u : 1u);
            const auto config = runTask(db.ninjaConfigDao().getConfig());
            ASSERT_TRUE(config.has_value());
            // For v below 12, row 10 creates ninja_config_table with its own row, because the
            // fixture's 5.5 row only exists from version 12 on.
            EXPECT_EQ(config->spawnRateEasy, v < 12 ? 7.0 : 5.5);
        }
        // A clean upgrade from any of these versions logs no warnings.
        EXPECT_EQ(LogCapture::entries(LogLevel::warning).size(), 0) << LogCapture::dump().toStdString();
        EXPECT_EQ(rawInt(QStringLiteral("PRAGMA user_version")), 14);
        // The upgraded file must match the fresh one column for column, index for index and
        // trigger for trigger.
        EXPECT_EQ(fullStructure(path()), expectedStructure);
        EXPECT_EQ(raw(QStringLiteral("PRAGMA integrity_check")).front().begin().value(), SqlValue(QStringLiteral("ok")));
    }
}

TEST_F(MigrationsTest, InterruptedUpgradeRunsAgainWithoutLosingTheTuningRowOrSchoolColumns)
{
    // Version 11 runs rows 10, 11 and 12, so the fixture has no tuning table and no school
    // columns.
    buildFixture(11);
    {
        // As if the last start stopped after two of the four school columns and the tuning row.
        SqliteConnection c;
        c.open(path());
        c.exec(QStringLiteral("ALTER TABLE users ADD COLUMN institution_id TEXT NULL;"));
        c.exec(QStringLiteral("ALTER TABLE users ADD COLUMN institution_name TEXT NULL;"));
        // Builds the tuning table from the descriptor of another AppDatabase, which matches what
        // row 10 itself would create.
        c.exec(AppDatabase(path() + QStringLiteral(".x")).ninjaConfigTable().createStatement());
        c.exec(QStringLiteral("INSERT INTO ninja_config_table (id, spawn_rate_easy) VALUES (1, 9.5);"));
    }
    AppDatabase db(path());
    EXPECT_EQ(runTask(db.ninjaConfigDao().getConfig())->spawnRateEasy, 9.5) << "insert-or-ignore keeps the existing row";
    // Setting the fourth school column works, so the upgrade added the columns that were still
    // missing and kept going past the two that already existed.
    runTask(db.userDao().patchUser(QStringLiteral("u1"), UsersCompanion{.institutionRole = QStringLiteral("student")}));
    EXPECT_EQ(runTask(db.userDao().getUser(QStringLiteral("u1")))->institutionRole, QStringLiteral("student"));
    // The columns and row that already existed do not count as a failed upgrade step.
    EXPECT_TRUE(LogCapture::entries(LogLevel::warning).isEmpty());
}

TEST_F(MigrationsTest, FailedBlockIsSkippedLoggedAndVersion14IsStillWritten)
{
    // Version 12 runs rows 11 and 12.
    buildFixture(12);
    {
        SqliteConnection c;
        c.open(path());
        // Dropping users makes row 11, which adds columns to users, fail.
        c.exec(QStringLiteral("DROP TABLE users;"));
    }
    AppDatabase db(path());
    // users is gone, so reading users fails, while the next lines show that the rest of the
    // database still works.
    EXPECT_THROW(runTask(db.userDao().getAllUsers()), DatabaseException);
    const auto warnings = LogCapture::entries(LogLevel::warning);
    // Exactly one warning is logged, naming the step, the starting version and the SQLite error.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().message.startsWith(QStringLiteral("SchemaMigrator: Upgrade step 11 from version 12 failed and was skipped")))
        << warnings.front().message.toStdString();
    EXPECT_TRUE(warnings.front().message.contains(QStringLiteral("no such table"))) << warnings.front().message.toStdString();
    EXPECT_EQ(runTask(db.mathsDao().getMathsProgress()).totalXp, 120) << "the other tables work";
    // The version is still written, so the failed step is not retried on the next start.
    EXPECT_EQ(rawInt(QStringLiteral("PRAGMA user_version")), 14);
}

TEST_F(MigrationsTest, FromVersion13EveryRowIsKeptAndOneStampedInItsChangeSecondGoesWithTheNextUpload)
{
    // Version 13 runs only row 12, which adds the upload-stamp guards.
    buildFixture(13);
    LogCapture::clear();
    {
        SqliteConnection c;
        c.open(path());
        c.exec(QStringLiteral("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (7, 1);"));
        // Uploaded after its change; stamped in its change second (that version may have hidden a change there);
        // changed after its upload; never uploaded.
        c.exec(QStringLiteral("UPDATE maths_progress SET last_modified_local = 1000, last_synced_local = 1010;"));
        c.exec(QStringLiteral("UPDATE ninja_progress SET last_modified_local = 1000, last_synced_local = 1000;"));
        c.exec(QStringLiteral("UPDATE zuno_progress SET last_modified_local = 1000, last_synced_local = 1000;"));
        c.exec(QStringLiteral("UPDATE daily_streak SET last_modified_local = 1020, last_synced_local = 1010;"));
        c.exec(QStringLiteral("UPDATE zuno_level_progress SET last_modified_local = 1000, last_synced_local = 1000 WHERE level_id = 1;"));
        c.exec(QStringLiteral("UPDATE zuno_level_progress SET last_modified_local = 1000, last_synced_local = 1010 WHERE level_id = 2;"));
        c.exec(QStringLiteral("UPDATE zuno_level_progress SET last_modified_local = 1000, last_synced_local = NULL WHERE level_id = 7;"));
    }
    {
        AppDatabase db(path());
        EXPECT_EQ(runTask(db.mathsDao().getMathsProgress()).totalXp, 120);
        EXPECT_EQ(runTask(db.ninjaDao().getNinjaProgress()).totalXp, 80);
        EXPECT_EQ(runTask(db.streakDao().getDailyStreak()).currentStreak, 5);
        // The stored stars are 3 + 2 + 1 = 6, including the level added above.
        EXPECT_EQ(runTask(db.zunoDao().getTotalZunoStars()), 6);
        EXPECT_EQ(runTask(db.userDao().getAllUsers()).size(), 1u);
        EXPECT_EQ(runTask(db.quizDao().getTotalQuizPoints()), 30);
        // Closing releases the file before the raw checks below read it.
        runTask(db.close());
    }
    EXPECT_TRUE(LogCapture::entries(LogLevel::warning).isEmpty()) << LogCapture::dump().toStdString();
    EXPECT_EQ(rawInt(QStringLiteral("PRAGMA user_version")), 14);

    // A row counts as pending upload when it has never been synced or was changed after its last
    // sync.
    const auto pending = [this](const QString &table, const QString &where = QStringLiteral("1")) {
        return rawInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND (last_synced_local IS NULL OR last_modified_local > last_synced_local)")
                          .arg(table, where));
    };
    EXPECT_EQ(pending(QStringLiteral("maths_progress")), 0);
    // Rows whose change and sync stamps are equal were not pending before the upgrade but are
    // pending after it, while last_modified_local stays at 1000.
    EXPECT_EQ(pending(QStringLiteral("ninja_progress")), 1);
    EXPECT_EQ(pending(QStringLiteral("zuno_progress")), 1);
    EXPECT_EQ(pending(QStringLiteral("daily_streak")), 1);
    EXPECT_EQ(pending(QStringLiteral("zuno_level_progress"), QStringLiteral("level_id = 1")), 1);
    EXPECT_EQ(pending(QStringLiteral("zuno_level_progress"), QStringLiteral("level_id = 2")), 0);
    EXPECT_EQ(pending(QStringLiteral("zuno_level_progress"), QStringLiteral("level_id = 7")), 1);
    EXPECT_EQ(rawInt(QStringLiteral("SELECT last_modified_local FROM ninja_progress")), 1000) << "the change stamp is kept";

    // The upgraded file guards its upload stamps: a change in the upload's second reads as newer.
    raw(QStringLiteral("UPDATE maths_progress SET total_xp = 130, last_modified_local = 1010;"));
    // The guard moves a change stamped in the same second as the upload one second later, to 1011,
    // so the change reads as newer than the upload.
    EXPECT_EQ(rawInt(QStringLiteral("SELECT last_modified_local FROM maths_progress")), 1011);
}
