/*
 * Tests that SessionStorageCleaner::wipe empties the database and every preference except
 * device-level keys, keeps those keys with their original types, and still does the other half
 * when one half fails. The fixture seeds a preferences store with four kept keys and three others,
 * plus one user row, all inside a temporary folder. Each failure is expected to be logged as
 * non-fatal rather than stopping the wipe. The static keeps check is also tested on its own
 * against names that must stay and names that must go.
 */
#include "app/core/db/app_database.h"
#include "app/core/db/database_exception.h"
#include "app/core/session/session_storage_cleaner.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SessionStorageCleanerTest : public ::testing::Test {
protected:
    SessionStorageCleanerTest()
    {
        // Cleared first so the warning and message checks below only see entries logged by this
        // test.
        LogCapture::clear();
        // Four kept keys of bool, string and int type, then three keys that must be removed, one
        // of them a string list.
        prefs->setBool(QStringLiteral("bgm_enabled"), false);
        prefs->setString(QStringLiteral("desktop_window_bounds"), QStringLiteral("10,10,1280,720"));
        prefs->setBool(QStringLiteral("uid-1_profile_completed"), true);
        prefs->setInt(QStringLiteral("vtrl_install_marker"), 7);
        prefs->setString(QStringLiteral("cached_global_leaderboard"), QStringLiteral("{}"));
        prefs->setString(QStringLiteral("quiz_v2_attempt_a1"), QStringLiteral("{}"));
        prefs->setStringList(QStringLiteral("anything"), {QStringLiteral("x")});
        // Gives the database wipe a user row to remove.
        runTask(db->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u"), QStringLiteral("e"), QStringLiteral("n"))));
    }
    // Passes only if exactly the four kept keys remain, each holding its seeded value read back
    // through its own typed getter.
    void expectKeptOnly(const PreferencesStore &store)
    {
        QStringList keys = store.getKeys();
        keys.sort();
        EXPECT_EQ(keys, (QStringList{QStringLiteral("bgm_enabled"), QStringLiteral("desktop_window_bounds"),
                                     QStringLiteral("uid-1_profile_completed"), QStringLiteral("vtrl_install_marker")}));
        EXPECT_EQ(store.getBool(QStringLiteral("bgm_enabled")), false);
        EXPECT_EQ(store.getString(QStringLiteral("desktop_window_bounds")), QStringLiteral("10,10,1280,720"));
        EXPECT_EQ(store.getBool(QStringLiteral("uid-1_profile_completed")), true);
        EXPECT_EQ(store.getInt(QStringLiteral("vtrl_install_marker")), 7);
    }
    QString prefsPath() const { return dir.filePath(QStringLiteral("preferences.json")); }

    // Declared before prefs and db because members are initialised in declaration order and both
    // paths come from dir.
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>(prefsPath());
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    // The cleaner fetches the store through this lambda, so it always gets the fixture's current
    // prefs pointer.
    SessionStorageCleaner cleaner{db, [this]() { return prefs; }};
};

TEST_F(SessionStorageCleanerTest, KeepsDeviceSettingsWithTheirTypesAndEmptiesTheRest)
{
    runTask(cleaner.wipe());
    expectKeptOnly(*prefs);
    // Reloading from the file proves the result reached disk, not just the in-memory store.
    expectKeptOnly(PreferencesStore(prefsPath()));
    EXPECT_TRUE(runTask(db->userDao().getAllUsers()).empty());
    // After the wipe, maths progress reads a total XP of zero.
    EXPECT_EQ(runTask(db->mathsDao().getMathsProgress()).totalXp, 0) << "default rows are back";
    EXPECT_TRUE(LogCapture::entries(LogLevel::warning).isEmpty()) << LogCapture::dump().toStdString();
}

TEST_F(SessionStorageCleanerTest, AFailingDatabaseWipeStillClearsThePreferences)
{
    // The trigger aborts every insert into daily_streak, which this test expects to make the
    // database half of wipe fail.
    runTask(db->run([](DbSession &s) {
        s.execute(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON daily_streak BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    }));
    runTask(cleaner.wipe());
    // The preferences half is still done and saved despite the database error.
    expectKeptOnly(PreferencesStore(prefsPath()));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SessionStorageCleaner: Non-fatal error clearing database: ")));
}

TEST_F(SessionStorageCleanerTest, AnUnwritablePreferencesFileLosesNoKeptValueAndTheDatabaseIsStillWiped)
{
    // The file's place taken by a folder: the store cannot write any more.
    QFile::remove(prefsPath());
    // A folder now sits at the file's path, so the store cannot save.
    QDir().mkpath(prefsPath());
    runTask(cleaner.wipe());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SessionStorageCleaner: Non-fatal error clearing prefs: ")));
    // The failed save must not cost the kept values held in memory.
    EXPECT_EQ(prefs->getBool(QStringLiteral("bgm_enabled")), false);
    EXPECT_EQ(prefs->getInt(QStringLiteral("vtrl_install_marker")), 7);
    EXPECT_TRUE(runTask(db->userDao().getAllUsers()).empty());
}

// Names are matched case-sensitively, so BGM_ENABLED is dropped. Any key ending in
// _profile_completed is kept, but _profile_completed_x is dropped because the suffix is not at the
// end.
TEST(SessionStorageCleanerKeepList, KeepsTheEightDeviceKeysAndEveryProfileCompletedFlag)
{
    for (const char *key : {"has_completed_onboarding", "has_seen_notification_prompt", "bgm_enabled", "sfx_enabled",
                            "vtrl_install_marker", "vtrl_student_clear_pending", "desktop_window_bounds",
                            "desktop_window_set_up_by", "abc_profile_completed"})
        EXPECT_TRUE(SessionStorageCleaner::keeps(QString::fromLatin1(key))) << key;
    for (const char *key : {"cached_global_leaderboard", "quiz_v2_attempt_1", "quiz_backend_attempt_id_2026-W01",
                            "_profile_completed_x", "BGM_ENABLED"})
        EXPECT_FALSE(SessionStorageCleaner::keeps(QString::fromLatin1(key))) << key;
}

} // namespace
