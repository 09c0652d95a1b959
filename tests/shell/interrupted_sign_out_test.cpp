#include "app/core/db/daos/user_dao.h"
#include "app/core/db/db_session.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_scope.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/utils/app_logger.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/screens/splash_screen.h"
#include "app/shell/startup/bootstrap.h"
#include "app/core/config/app_config.h"
#include "app/core/desktop/desktop_window.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/local_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/support/widget_test_helpers.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kPupilId = QStringLiteral("p-ada");
const QString kUnsentMatch = QStringLiteral("match-played-before-log-out");

// The program started over the same stores and the fake back end, as often as a test closes and opens it, with a
// pupil's session kept from an earlier run.
class InterruptedSignOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile env(dir.filePath(QStringLiteral("test.env")));
        ASSERT_TRUE(env.open(QIODevice::WriteOnly));
        // The sync's reachability asks the back end, so the upload can run.
        QByteArray settings = localEnvFile(backend.baseUrl().toUtf8());
        settings.replace("REACHABILITY_DEFAULT_ENDPOINTS=http://127.0.0.1:1", "REACHABILITY_DEFAULT_ENDPOINTS=" + backend.baseUrl().toUtf8());
        env.write(settings);
        env.close();
        qputenv("VANTREL_ENV_FILE", env.fileName().toUtf8());

        const QJsonObject pupil{{"id", kPupilId}, {"displayName", "Ada"}, {"registrationStatus", "completed"}};
        backend.on(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), FakeReply::json(200, QJsonObject{{"user", pupil}}));
        backend.handle(QStringLiteral("POST"), QStringLiteral("/sync/bulk"), [this](const RecordedRequest &) {
            return uploadHangs ? FakeReply::neverAnswer() : FakeReply::json(200, QJsonObject{});
        });
        backend.setFallback([](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{}); });

        PreferencesStore earlier(dir.filePath(QStringLiteral("preferences.json")));
        earlier.setBool(kInstallMarkerKey, true);
        earlier.setBool(QStringLiteral("has_completed_onboarding"), true);
        ASSERT_TRUE(keys->write(TokenManager::kSessionKey,
                                QStringLiteral(R"({"token":"t-ada","userId":"%1","exp":4102444800})").arg(kPupilId)));
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        UsersCompanion row = UsersCompanion::insert(kPupilId, QString(), QStringLiteral("Ada"));
        row.registrationStatus = std::optional<QString>(QStringLiteral("completed"));
        runTask(database.userDao().upsertUser(row));
    }
    void TearDown() override
    {
        host.reset();
        FakeTime::flush();
        qunsetenv("VANTREL_ENV_FILE");
        AppConfig::resetForTests();
        AppLogger::resetCrashReportingForTests();
    }

    // One run of the program: the real bootstrap over this fixture's files, key store and back end.
    ProviderContainer &start()
    {
        // Each run is a new process for the configuration and the window's set-up.
        AppConfig::resetForTests();
        resetDesktopWindowSetUpForTests();
        BootstrapHooks hooks = BootstrapHooks::defaults();
        hooks.readConfigAsset = [this] { return EnvMap{{"APP_NAME", "zuzu_test"}, {"API_BASE_URL", backend.baseUrl()}}; };
        hooks.readEnvOverride = [] { return EnvMap{{"WS_BASE_URL", "ws://127.0.0.1:1/ws"}}; };
        hooks.openPreferences = [this] { return std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json"))); };
        hooks.openKeyStore = [this]() -> std::shared_ptr<SecureKeyStore> { return keys; };
        hooks.createDatabase = [this] { return std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite"))); };
        hooks.classroomReader = [this] {
            return std::make_shared<const ClassroomWorkstationReader>(dir.filePath(QStringLiteral("no-classroom.json")));
        };
        hooks.loadBuildInfo = []() -> QCoro::Task<AppBuildInfo> { co_return AppBuildInfo::fromVersion(QStringLiteral("1.1.9")); };
        hooks.timers = [this]() -> std::shared_ptr<TimerFactory> { return time; };
        hooks.extraOverrides = {
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time)),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
            overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time)),
        };
        host = std::make_unique<QWidget>();
        host->resize(1280, 720);
        bootstrap(host.get(), hooks);
        EXPECT_TRUE(waitUntil([&] { return host->findChild<ProviderScope *>() != nullptr; })) << LogCapture::dump().toStdString();
        return host->findChild<ProviderScope *>()->container();
    }
    bool settles(ProviderContainer &c, std::function<bool(const SessionState &)> reached)
    {
        const auto session = c.read(sessionLifecycleServiceProvider);
        return waitUntil([&] {
            FakeTime::flush();
            return reached(session->state()) && !session->isEnding();
        });
    }
    bool uploaded() const
    {
        for (const RecordedRequest &r : backend.requests(QStringLiteral("POST"), QStringLiteral("/sync/bulk")))
            if (r.body.contains(kUnsentMatch.toUtf8()))
                return true;
        return false;
    }

    QTemporaryDir dir;
    FakeHttpServer backend;
    bool uploadHangs = false;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::unique_ptr<QWidget> host;
};

// A pupil's Log Out in the first run, the window closed while the upload runs, and what the next run does with it.
class InterruptedPupilSignOutTest : public InterruptedSignOutTest,
                                    public ::testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(InterruptedPupilSignOutTest, TheNextStartUploadsThenShowsTheSignInPage)
{
    std::shared_ptr<AppDatabase> firstDatabase;
    {
        ProviderContainer &first = start();
        firstDatabase = first.read(databaseProvider);
        ASSERT_TRUE(settles(first, [](const SessionState &s) { return s.status == SessionStatus::ready; }))
            << LogCapture::dump().toStdString();
        const qint64 epoch = first.read(sessionEpochProvider)->value();
        ASSERT_TRUE(waitUntil([&] {
            FakeTime::flush();
            return first.read(syncSessionGateProvider)->mergedEpoch() == epoch;
        }));
        // Everything sent but a match played offline; on a slow network its upload takes its whole time.
        runTask(first.read(databaseProvider)->run([](DbSession &s) {
            for (const char *table : {"maths_progress", "ninja_progress", "zuno_progress", "zuno_level_progress", "daily_streak"})
                s.execute(QStringLiteral("UPDATE %1 SET last_synced_local = last_modified_local").arg(QLatin1String(table)), {},
                          {QString::fromLatin1(table)});
        }));
        runTask(first.read(databaseProvider)->run([](DbSession &s) {
            s.execute(QStringLiteral("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, "
                                     "sync_status) VALUES (?, 'speed_race', 'Ada', 'win', 3, 1714557600, 'pending_sync')"),
                      {kUnsentMatch}, {QStringLiteral("match_history")});
        }));
        uploadHangs = true;
        Subscription keepAlive = first.listen(studentSignOutControllerProvider,
                                              std::function<void(const std::shared_ptr<StudentSignOutController> &)>(
                                                  [](const std::shared_ptr<StudentSignOutController> &) {}));
        TaskProbe<SignOutResult> confirmed(first.read(studentSignOutControllerProvider)->prepare());
        time->advance(GetParam());
        FakeTime::flush();
        ASSERT_FALSE(confirmed.done());
        keepAlive.cancel();
    }
    host.reset(); // the window closes while "Saving your progress..." shows
    runTask(firstDatabase->close()); // and the program's end lets go of the database file
    firstDatabase.reset();
    FakeTime::flush();
    uploadHangs = false;
    backend.clearRequests();

    ProviderContainer &next = start();
    const std::shared_ptr<AppRouter> router = next.read(routerProvider);
    time->advance(SplashScreen::startDelay);
    auto *page = qobject_cast<RoutePage *>(router->navigator()->topRoute()->view());
    auto *splash = page ? qobject_cast<SplashScreen *>(page->screen()) : nullptr;
    ASSERT_TRUE(splash);
    splash->animation()->setCurrentTime(2500); // the splash is over before the sign-out has finished
    auto seen = [&] {
        QString all;
        for (const RecordedRequest &r : backend.requests())
            all += r.method + QStringLiteral(" ") + r.path + QStringLiteral(" ") + QString::fromUtf8(r.body.left(300)) + QStringLiteral("\n");
        return all;
    };
    ASSERT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }))
        << seen().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return router->currentLocation() == QStringLiteral("/login");
    })) << router->currentLocation().toStdString();
    EXPECT_TRUE(uploaded()) << "the progress was lost\n" << seen().toStdString();
    EXPECT_EQ(keys->read(TokenManager::kSessionKey).value(), std::nullopt);
    EXPECT_EQ(runTask(next.read(databaseProvider)->userDao().getAllUsers()).size(), 0u) << "the pupil's row stays";
}

// A personal account signed out under the "Logging out..." card, and the window closed before the card's second
// let the session end: the account is gone, the learner's row and preferences are not.
TEST_F(InterruptedSignOutTest, APersonalSignOutClosedUnderItsCardWipesAtTheNextStart)
{
    keys->entries.clear();
    {
        auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        preferences->setString(QStringLiteral("u-sam_last_tab"), QStringLiteral("ranking"));
        PendingSignOut([preferences]() { return preferences; }).record(QStringLiteral("u-sam"));
        AppDatabase database(dir.filePath(QStringLiteral("db.sqlite")));
        runTask(database.userDao().upsertUser(UsersCompanion::insert(QStringLiteral("u-sam"), QString(), QStringLiteral("Sam"))));
    }
    ProviderContainer &next = start();
    const auto database = next.read(databaseProvider);
    EXPECT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return runTask(database->userDao().getAllUsers()).empty();
    })) << "the learner's row stays";
    EXPECT_TRUE(settles(next, [](const SessionState &s) { return s.status == SessionStatus::unauthenticated; }));
    PreferencesStore after(dir.filePath(QStringLiteral("preferences.json")));
    EXPECT_FALSE(after.containsKey(QStringLiteral("u-sam_last_tab")));
    EXPECT_EQ(PendingSignOut([&]() { return std::make_shared<PreferencesStore>(after.filePath()); }).userId(), std::nullopt);
    EXPECT_TRUE(after.getBool(kInstallMarkerKey).value_or(false)) << "device settings stay";
}

INSTANTIATE_TEST_SUITE_P(ClosedAfter, InterruptedPupilSignOutTest, ::testing::Values(100ms, 250ms),
                         [](const auto &info) { return std::to_string(info.param.count()) + "ms"; });

} // namespace
