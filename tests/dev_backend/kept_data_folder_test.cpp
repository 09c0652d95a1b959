/*
 * Runs the development backend on a temporary data folder, stops it, then opens its SQLite file
 * directly to check what it left. Each test follows the same order: start, stop, edit or snapshot
 * the file through its own connection, then start again. Snapshots from `rowsOf` are
 * order-independent text, so two of them compare equal exactly when every table holds the same
 * rows. The tests check three things: a fresh folder gets seeded, a kept folder is upgraded
 * without losing learner edits, and a folder stamped by newer code is refused with its bytes
 * untouched.
 */
#include "app/core/db/sqlite_connection.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/backend_store.h"
#include "dev_backend/dev_backend.h"
#include "tests/support/fake_time.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A data folder kept between starts: seeded once, upgraded in place when the code brings tables or seeds it
// lacks, refused untouched when it comes from newer code.
class KeptDataFolderTest : public ::testing::Test {
protected:
    // Each call builds a fresh backend over `folder`, replacing any earlier one. The call returns
    // the backend's own verdict: a value on success, or the error text when it refuses the folder.
    std::expected<void, QString> start(const QString &folder)
    {
        // The aliasing shared_ptr shares ownership of the one FakeTime but exposes it as a
        // TimerFactory, so the backend's timers keep the fake clock alive. Log lines are
        // discarded.
        backend = std::make_unique<DevBackend>(DevBackend::Setup{BackendOptions{.dataDir = folder}, BackendAddresses{}, time.get(),
                                                                 std::shared_ptr<TimerFactory>(time, time.get()),
                                                                 [](const QString &) {}});
        return backend->start();
    }
    // Destroying the backend is what every test does before reading or editing the file with its
    // own connection.
    void stop() { backend.reset(); }

    static QString fileOf(const QString &folder) { return QDir(folder).filePath(QStringLiteral("dev-backend.sqlite")); }

    // Every row of every table as text lines, sorted, by table name.
    static std::map<std::string, std::string> rowsOf(const QString &folder)
    {
        // Each helper opens its own short-lived connection, which closes when `db` leaves scope.
        SqliteConnection db;
        db.open(fileOf(folder));
        std::map<std::string, std::string> tables;
        // One query per table listed in sqlite_master, so tables the backend created or dropped
        // show up as added or missing keys.
        for (const SqlRow &table : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const QString name = rowText(table, QStringLiteral("name"));
            QStringList rows;
            for (const SqlRow &row : db.query(QStringLiteral("SELECT * FROM \"%1\"").arg(name))) {
                // Columns are sorted so a row's text does not depend on column order; for example,
                // a row with id "x" and kind "y" becomes "id=x|kind=y".
                QStringList columns = row.keys();
                columns.sort();
                QStringList cells;
                for (const QString &column : columns)
                    cells << column + QLatin1Char('=') + rowText(row, column);
                rows << cells.join(QLatin1Char('|'));
            }
            // Rows are sorted so insertion order or rowid cannot make equal contents compare
            // unequal. An empty table maps to an empty string.
            rows.sort();
            tables[name.toStdString()] = rows.join(QLatin1Char('\n')).toStdString();
        }
        return tables;
    }

    // Runs `edit` on the stopped backend's file; the connection closes when the helper returns.
    static void change(const QString &folder, const std::function<void(SqliteConnection &)> &edit)
    {
        SqliteConnection db;
        db.open(fileOf(folder));
        edit(db);
    }

    // Reads the schema stamp that the tests compare with `BackendStore::kSchemaVersion`.
    static int versionOf(const QString &folder)
    {
        SqliteConnection db;
        db.open(fileOf(folder));
        return db.userVersion();
    }

    // One fake clock for the whole test; it is shared with each backend that `start` builds.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::unique_ptr<DevBackend> backend;
};

TEST_F(KeptDataFolderTest, AFreshFolderIsSeeded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(start(dir.path()).has_value());
    stop();
    // Even a first start stamps the current schema version.
    EXPECT_EQ(versionOf(dir.path()), BackendStore::kSchemaVersion);
    auto rows = rowsOf(dir.path());
    const struct {
        const char *table;
        qsizetype count;
    } seeded[] = {{"institutions", 2},   {"pupil_logins", 4}, {"identity_accounts", 3}, {"users", 4 + 12 + 2 + 1},
                  {"maths_progress", 17}, {"ninja_config", 1}, {"weekly_quizzes", 4}};
    for (const auto &s : seeded) {
        const std::string &text = rows[s.table];
        // Rows are joined by newlines, so the count is newlines plus one, and empty text counts as
        // 0. Because `rows[s.table]` inserts an empty entry for a missing table, a missing table
        // also reads as 0.
        EXPECT_EQ(text.empty() ? 0 : std::count(text.begin(), text.end(), '\n') + 1, s.count) << s.table;
    }
}

TEST_F(KeptDataFolderTest, AKeptFolderIsUpgradedInPlaceAndKeepsEveryRow)
{
    // What a learner did on the kept folder: none of it may be undone, duplicated or overwritten by the seeds.
    const auto learnerChanges = [](SqliteConnection &db) {
        db.exec(QStringLiteral("UPDATE users SET display_name = 'Ada Renamed' WHERE id = 'pupil-ada';"
                               "UPDATE maths_progress SET total_xp = 9999 WHERE user_id = 'pupil-ada';"
                               "UPDATE pupil_logins SET failed_attempts = 3 WHERE user_id = 'pupil-ben';"
                               "UPDATE users SET avatar_key = 'avatar_09' WHERE email = 'sam.demo@vantrel.test';"
                               "UPDATE identity_accounts SET display_name = 'Sam Renamed' WHERE email = 'sam.demo@vantrel.test';"
                               "UPDATE institutions SET region = 'Elsewhere' WHERE id = 'school-brightwater';"
                               "INSERT INTO users (id, kind, email, display_name, created_at) "
                               "VALUES ('u-kai', 'personal', 'kai@vantrel.test', 'Kai', 1)"));
    };
    const struct {
        const char *name;
        std::function<void(SqliteConnection &)> age; // makes the kept file look like older code left it
    } cases[] = {
        {"the same version: nothing to do", [](SqliteConnection &) {}},
        {"an older version with every seed: the seeds run again and add nothing",
         [](SqliteConnection &db) { db.setUserVersion(BackendStore::kSchemaVersion - 1); }},
        {"an older version without a table and some seed rows: they come back",
         [](SqliteConnection &db) {
             // Ages the file as older code would have left it: one table gone and some seed rows
             // missing, including both of learner-05's rows.
             db.exec(QStringLiteral("DROP TABLE ninja_config;"
                                    "DELETE FROM institutions WHERE id = 'school-northfield';"
                                    "DELETE FROM users WHERE id = 'learner-05';"
                                    "DELETE FROM ninja_progress WHERE user_id = 'learner-05';"
                                    "DELETE FROM weekly_quizzes WHERE category = 'expert'"));
             // A version one below current sends the restart down the upgrade path instead of the
             // same-version path.
             db.setUserVersion(BackendStore::kSchemaVersion - 1);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so no case sees another's edits.
        QTemporaryDir dir;
        ASSERT_TRUE(start(dir.path()).has_value());
        stop();
        change(dir.path(), learnerChanges);
        // The snapshot is taken after the learner's edits and before aging. The upgrade must
        // therefore restore the dropped table and the deleted seed rows exactly as seeded, while
        // leaving every edit and Kai's inserted row as they were.
        const auto kept = rowsOf(dir.path());
        change(dir.path(), c.age);

        const auto restarted = start(dir.path());
        ASSERT_TRUE(restarted.has_value()) << restarted.error().toStdString();
        EXPECT_FALSE(backend->seedTable().isEmpty());
        stop();
        // The upgrade must leave the file stamped with the current version.
        EXPECT_EQ(versionOf(dir.path()), BackendStore::kSchemaVersion);
        const auto after = rowsOf(dir.path());
        for (const auto &[table, rows] : kept)
            EXPECT_EQ(after.count(table) ? after.at(table) : "(no table)", rows) << table;
        // Together with the loop above, this also rules out tables that appear only after the
        // restart.
        EXPECT_EQ(after.size(), kept.size());
    }
}

TEST_F(KeptDataFolderTest, AFolderOfNewerCodeIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(start(dir.path()).has_value());
    stop();
    // A stamp one above current marks the file as written by newer code.
    change(dir.path(), [](SqliteConnection &db) { db.setUserVersion(BackendStore::kSchemaVersion + 1); });
    const auto contents = [&dir]() {
        std::map<std::string, QByteArray> files;
        // Hidden files are listed too, so a journal or other side file that the refused start
        // might leave would be noticed; an unreadable file is recorded as fixed placeholder bytes.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(dir.filePath(name));
            files[name.toStdString()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        }
        return files;
    };
    const auto before = contents();

    const auto refused = start(dir.path());
    ASSERT_FALSE(refused.has_value());
    // The refusal must give its reason, and that reason must mention "newer".
    EXPECT_TRUE(refused.error().contains(QStringLiteral("newer"))) << refused.error().toStdString();
    stop();
    const auto after = contents();
    const auto names = [](const std::map<std::string, QByteArray> &files) {
        std::vector<std::string> out;
        for (const auto &file : files)
            out.push_back(file.first);
        return out;
    };
    // The same file names before and after, meaning the refused start created and removed nothing.
    EXPECT_EQ(names(after), names(before));
    for (const auto &[name, bytes] : before)
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
}
