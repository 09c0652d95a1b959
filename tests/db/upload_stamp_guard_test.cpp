#include "tests/db/db_test_support.h"

namespace {

// Upload stamp of every row in these tests; writers stamp changes with the seconds given.
constexpr qint64 kUploadedAt = 2000;

struct GuardedRow {
    const char *table;
    const char *change; // a SET fragment that changes the row's values
};

const GuardedRow kGuardedRows[] = {
    {"maths_progress", "total_xp = total_xp + 10"},
    {"ninja_progress", "highest_streak = highest_streak + 1"},
    {"zuno_progress", "highest_unlocked_section = highest_unlocked_section + 1"},
    {"zuno_level_progress", "stars_earned = stars_earned + 1"},
    {"daily_streak", "played_dates = '[\"2026-03-02\"]'"},
};

} // namespace

class UploadStampGuardTest : public DbFileTest {
protected:
    void SetUp() override
    {
        db_ = openDb();
        // One uploaded row in each guarded table, its last change 100 s before its upload.
        write(QStringLiteral("INSERT INTO zuno_progress (highest_unlocked_section) VALUES (2);"));
        write(QStringLiteral("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (3, 1);"));
        for (const GuardedRow &row : kGuardedRows)
            markUploaded(QLatin1String(row.table));
    }
    // The row as an upload leaves it. The upload stamp is cleared first: a write that leaves it as it was and
    // puts the change stamp back at or before it is a change after the upload.
    void markUploaded(const QString &table)
    {
        write(QStringLiteral("UPDATE %1 SET last_synced_local = NULL;").arg(table));
        write(QStringLiteral("UPDATE %1 SET last_modified_local = ?, last_synced_local = ?;").arg(table), {kUploadedAt - 100, kUploadedAt});
    }
    void write(const QString &sql, const std::vector<SqlValue> &params = {})
    {
        runTask(db_->run([sql, params](DbSession &s) { s.execute(sql, params, {}); }));
    }
    qint64 stamp(const QString &table, const char *column = "last_modified_local")
    {
        return runTask(db_->run([table, column](DbSession &s) {
            return std::get<qint64>(s.select(QStringLiteral("SELECT %1 FROM %2;").arg(QLatin1String(column), table)).front().begin().value());
        }));
    }

    std::unique_ptr<AppDatabase> db_;
};

TEST_F(UploadStampGuardTest, AChangeStampedAtOrBeforeTheUploadLandsJustAfterIt)
{
    for (const GuardedRow &row : kGuardedRows) {
        const QString table = QLatin1String(row.table);
        SCOPED_TRACE(row.table);
        // The upload's own second, then a clock set back an hour.
        for (const qint64 changedAt : {kUploadedAt, kUploadedAt - 3600}) {
            write(QStringLiteral("UPDATE %1 SET %2, last_modified_local = ?;").arg(table, QLatin1String(row.change)), {changedAt});
            EXPECT_EQ(stamp(table), kUploadedAt + 1);
            markUploaded(table);
        }
        EXPECT_EQ(stamp(table, "last_synced_local"), kUploadedAt) << "the upload stamp itself never moves";
    }
}

TEST_F(UploadStampGuardTest, WritesThatAreNoChangeAfterTheUploadKeepTheirStamps)
{
    const QString table = QStringLiteral("maths_progress");
    struct Case {
        const char *name;
        const char *sql;
        std::vector<SqlValue> params;
        qint64 changeStamp; // afterwards
    };
    const std::vector<Case> cases = {
        {"a change after the upload", "UPDATE maths_progress SET total_xp = 5, last_modified_local = ?", {kUploadedAt + 30}, kUploadedAt + 30},
        // A merge raises values without naming the change stamp: no clean row becomes pending.
        {"a merge", "UPDATE maths_progress SET total_xp = total_xp + 100", {}, kUploadedAt - 100},
        // A game that did not beat its best keeps the stamp and every value.
        {"a write that keeps every value",
         "UPDATE maths_progress SET total_xp = total_xp, last_modified_local = last_modified_local", {}, kUploadedAt - 100},
        // A write that sets its own upload stamp says what it uploaded.
        {"a write that sets both stamps", "UPDATE maths_progress SET total_xp = 9, last_modified_local = ?, last_synced_local = ?",
         {kUploadedAt + 50, kUploadedAt + 50}, kUploadedAt + 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        markUploaded(table);
        write(QString::fromLatin1(c.sql), c.params);
        EXPECT_EQ(stamp(table), c.changeStamp);
    }

    // A row never uploaded has nothing to stay after.
    write(QStringLiteral("UPDATE maths_progress SET last_synced_local = NULL;"));
    write(QStringLiteral("UPDATE maths_progress SET total_xp = 1, last_modified_local = ?;"), {kUploadedAt - 500});
    EXPECT_EQ(stamp(table), kUploadedAt - 500);
}

TEST_F(UploadStampGuardTest, AnUpsertThatImprovesInTheUploadsSecondIsGuardedOneThatDoesNotIsLeftAlone)
{
    // The level writer's shape: the change stamp moves only when the stars improve.
    const QString upsert = QStringLiteral(
        "INSERT INTO zuno_level_progress (level_id, stars_earned, last_modified_local) VALUES (3, ?, ?) "
        "ON CONFLICT (level_id) DO UPDATE SET last_modified_local = CASE WHEN excluded.stars_earned > stars_earned "
        "THEN excluded.last_modified_local ELSE last_modified_local END, stars_earned = MAX(stars_earned, excluded.stars_earned);");
    write(upsert, {qint64(1), kUploadedAt});
    EXPECT_EQ(stamp(QStringLiteral("zuno_level_progress")), kUploadedAt - 100);
    write(upsert, {qint64(3), kUploadedAt});
    EXPECT_EQ(stamp(QStringLiteral("zuno_level_progress")), kUploadedAt + 1);
}
