/*
 * Checks how databaseProvider gets its AppDatabase. During bootstrap, the container must hand out
 * the very instance built by the createDatabase hook, and the file must not be touched until the
 * first statement runs. Without an override, the provider builds a database for the default
 * location itself and closes it once its container is disposed.
 */
#include "tests/db/db_test_support.h"

#include "app/shell/startup/bootstrap.h"
#include "app/core/config/app_config.h"
#include "app/core/providers/database_provider.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/user_dao.h"

#include <QFile>
#include <QWidget>

class DatabaseProviderTest : public DbFileTest {
protected:
    // AppConfig is reset before and after each test so that configuration loaded by bootstrap does
    // not leak into other tests.
    void SetUp() override { AppConfig::resetForTests(); }
    void TearDown() override { AppConfig::resetForTests(); }
};

TEST_F(DatabaseProviderTest, BootstrapHandsItsDatabaseToTheContainerWithoutOpeningIt)
{
    BootstrapHooks hooks = BootstrapHooks::defaults();
    // These hooks replace the config asset, environment, audio, preferences and build info with
    // in-process stubs, so bootstrap runs without the app's real resources.
    hooks.readConfigAsset = [] { return EnvMap{{"API_BASE_URL", "http://127.0.0.1:1"}}; };
    hooks.readEnvOverride = [] { return EnvMap{}; };
    hooks.prepareAudio = []() -> QCoro::Task<void> { co_return; };
    hooks.openPreferences = [this] { return std::make_shared<PreferencesStore>(dir_.filePath(QStringLiteral("prefs.json"))); };
    hooks.loadBuildInfo = []() -> QCoro::Task<AppBuildInfo> { co_return AppBuildInfo::fromVersion(QStringLiteral("1.1.9")); };
    std::shared_ptr<AppDatabase> created;
    // Keeps the instance the hook built so it can be compared with what the container hands out.
    hooks.createDatabase = [&] { return created = std::make_shared<AppDatabase>(path()); };
    std::shared_ptr<AppDatabase> provided;
    // The root-view hook receives the container, which makes it the point where the provider can
    // be read after bootstrap has set it up.
    hooks.makeRootView = [&](ProviderContainer &container) {
        provided = container.read(databaseProvider);
        return new QWidget;
    };
    QWidget host;
    runTask(runBootstrapSteps(&host, hooks));
    ASSERT_TRUE(created);
    EXPECT_EQ(provided, created);
    EXPECT_FALSE(QFile::exists(path())) << "the file opens with the first statement, not during start-up";
    // The first DAO call opens and creates the file; the existence check that follows confirms
    // this.
    EXPECT_EQ(runTask(provided->mathsDao().getMathsProgress()).totalXp, 0);
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(DatabaseProviderTest, WithoutAnOverrideItBuildsItsOwnAndClosesItOnDispose)
{
    std::shared_ptr<AppDatabase> db;
    {
        ProviderContainer container;
        db = container.read(databaseProvider);
        EXPECT_EQ(db->filePath(), QString()) << "the default location, the Documents folder";
        runTask(db->userDao().getAllUsers());
    }
    // Runs the work posted when the container was disposed.
    FakeTime::flush();
    // The close may finish after disposal, so the test polls until a query fails with
    // DatabaseException.
    ASSERT_TRUE(waitUntil([&]() {
        try {
            runTask(db->userDao().getAllUsers());
            return false;
        } catch (const DatabaseException &) {
            return true; // closed
        }
    }));
}
