/*
 * Drives the application's start-up against injected hooks and checks what it leaves behind: the
 * single provider scope under the host widget, the logged warnings and errors, and the
 * configuration in force. A parameterised fixture makes exactly one hook throw per case, showing
 * which failures the start survives with a warning and which stop it before any view appears.
 * Further tests run the real root view under fake clocks. They follow the splash to the first
 * page, the wipe of a stored pupil session on a classroom workstation, the machine-wide setting
 * meeting a remembered sign-in, and an update offer raised while the splash is still up.
 */
#include "app/shell/startup/bootstrap.h"
#include "app/core/config/app_config.h"
#include "app/core/config/config_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/platform/main_window_lifecycle.h"
#include "app/core/providers/provider_scope.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/test_files.h"
#include "app/core/providers/secure_key_store_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_provider.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/services/desktop_updater.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/core/theme/theme_scope.h"
#include "app/shell/screens/splash_screen.h"
#include "tests/support/widget_test_helpers.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include "app/core/desktop/desktop_window.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/local_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Names the hook that hooksFailingAt makes throw; none leaves every hook working.
enum class Step { none, errorHooks, configAsset, envOverride, connectTimeout, audio, preferences, preflight, buildInfo };

// One parameter row: which hook fails, whether the first view is built, how many warnings and
// errors are logged, and what configuration is in force afterwards.
struct BootstrapCase {
    const char *name;
    Step failing;
    bool viewShown;
    int warnings;
    int errors;
    QString expectedText; // part of the one warning or error, when there is one
    QString apiBaseUrl;   // the configuration in force afterwards; empty: not set at all
};

// Lets GoogleTest print a parameter by its case name in test output instead of as raw bytes.
void PrintTo(const BootstrapCase &c, std::ostream *os) { *os << c.name; }

class BootstrapTest : public ::testing::TestWithParam<BootstrapCase> {
protected:
    void SetUp() override
    {
        // Configuration and the desktop window set-up are process-wide, so each test starts from
        // reset state; otherwise a configuration applied by an earlier test could satisfy this
        // test's checks.
        AppConfig::resetForTests();
        resetDesktopWindowSetUpForTests();
        // The real root view starts the background update check: its feed must be on this machine.
        QFile env(dir.filePath(QStringLiteral("test.env")));
        ASSERT_TRUE(env.open(QIODevice::WriteOnly));
        // The fixture's feed lists no item, so the root view's check finds no release to offer
        // over the pages these tests inspect.
        feed.on(QStringLiteral("GET"), QStringLiteral("/windows/appcast.xml"),
                FakeReply::text(200, "<rss version=\"2.0\"><channel></channel></rss>", "application/xml"));
        env.write(localEnvFile(feed.baseUrl().toUtf8()));
        env.close();
        qputenv("VANTREL_ENV_FILE", env.fileName().toUtf8());
    }
    void TearDown() override
    {
        // Removes the variable SetUp exported and resets the configuration, so later tests in the
        // process see neither.
        qunsetenv("VANTREL_ENV_FILE");
        AppConfig::resetForTests();
        AppLogger::resetCrashReportingForTests(); // the real start-up service turns it on
    }

    // Starts from the production hooks and replaces each one with a version that throws only when
    // its own step is asked for, so one test body covers every failure point; the replacements
    // keep files in the temporary directory and addresses on loopback.
    BootstrapHooks hooksFailingAt(Step step)
    {
        BootstrapHooks hooks = BootstrapHooks::defaults();
        hooks.setupErrorHandlers = [step] {
            if (step == Step::errorHooks)
                throw std::runtime_error("hooks broke");
        };
        hooks.readConfigAsset = [step] {
            if (step == Step::configAsset)
                throw ConfigException(QStringLiteral("file not found: :/assets/prod.env"));
            // The asset's API address differs from the default, so apiBaseUrl afterwards tells
            // whether the asset was applied or the start fell back to AppConfig::defaults().
            EnvMap env{{"APP_NAME", "zuzu_test"}, {"API_BASE_URL", "http://127.0.0.1:1"}};
            if (step == Step::connectTimeout)
                env.insert(QStringLiteral("CONNECT_TIMEOUT"), QStringLiteral("soon"));
            return env;
        };
        hooks.readEnvOverride = [step] {
            if (step == Step::envOverride)
                throw ConfigException(QStringLiteral("file not found: /nowhere/dev.env"));
            // The override only adds the WebSocket address; the logging test checks that it is
            // merged over the asset's values rather than replacing them.
            return EnvMap{{"WS_BASE_URL", "ws://127.0.0.1:1/ws"}};
        };
        hooks.prepareAudio = [step]() -> QCoro::Task<void> {
            if (step == Step::audio)
                throw std::runtime_error("music player broke");
            co_return;
        };
        hooks.openPreferences = [this, step] {
            if (step == Step::preferences)
                throw std::runtime_error("preferences unreadable");
            // The preferences file lives in the fixture's temporary directory and is empty unless
            // a test writes it first, which is why a plain start counts as a computer that never
            // finished the introduction.
            return std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json")));
        };
        hooks.runPreflight = [step](StudentSessionPreflightInput input) -> QCoro::Task<void> {
            if (step == Step::preflight)
                throw std::runtime_error("key store locked");
            // Apart from the injected failure the real pre-flight runs, over whatever key store
            // and classroom reader the test has supplied.
            co_await runStudentSessionPreflight(std::move(input));
        };
        hooks.loadBuildInfo = [step]() -> QCoro::Task<AppBuildInfo> {
            if (step == Step::buildInfo)
                throw ConfigException(QStringLiteral("the package information holds no version"));
            // This version is what appBuildInfoProvider must expose afterwards, paired with the
            // windows platform.
            co_return AppBuildInfo::fromVersion(QStringLiteral("1.1.9"));
        };
        return hooks;
    }

    QTemporaryDir dir;
    FakeHttpServer feed; // the update feed the real root view checks at start
};

TEST_P(BootstrapTest, StepFailures)
{
    const BootstrapCase &c = GetParam();
    QWidget host;
    bootstrap(&host, hooksFailingAt(c.failing));
    // bootstrap returns before its asynchronous steps finish; flushing the fake clocks lets them
    // complete before anything is checked.
    FakeTime::flush();

    // Only direct children are counted: both counts equal to 1 mean the scope is the first view
    // and nothing else was attached to the host.
    const auto scopes = host.findChildren<ProviderScope *>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(scopes.size(), c.viewShown ? 1 : 0);
    EXPECT_EQ(host.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), c.viewShown ? 1 : 0)
        << "the first view is the host's only child";
    // The root view's update check runs beside the start over a real socket; whether its answer lands within
    // this test depends on the machine's load, and it is not one of the start's steps.
    auto warnings = LogCapture::entries(LogLevel::warning);
    warnings.removeIf([](const LogEntry &e) { return e.message.startsWith(QStringLiteral("DesktopUpdater:")); });
    const auto errors = LogCapture::entries(LogLevel::error);
    EXPECT_EQ(warnings.size(), c.warnings) << LogCapture::dump().toStdString();
    EXPECT_EQ(errors.size(), c.errors) << LogCapture::dump().toStdString();
    if (!c.expectedText.isEmpty()) {
        EXPECT_TRUE(LogCapture::contains(c.expectedText)) << LogCapture::dump().toStdString();
    }

    // An empty expected address stands for a start stopped before configuration was applied, in
    // which case AppConfig must still be unset.
    if (c.apiBaseUrl.isEmpty()) {
        EXPECT_FALSE(AppConfig::isSet());
    } else {
        EXPECT_EQ(AppConfig::instance().apiBaseUrl, c.apiBaseUrl);
    }

    if (c.viewShown) {
        ProviderContainer &container = scopes[0]->container();
        EXPECT_TRUE(container.read(sharedPreferencesProvider));
        EXPECT_TRUE(container.read(tokenManagerProvider));
        // The container's lifecycle must be the main-window kind, and it must watch this host and
        // not some other window.
        auto lifecycle = std::dynamic_pointer_cast<MainWindowLifecycle>(container.read(appLifecycleProvider));
        ASSERT_TRUE(lifecycle);
        EXPECT_EQ(lifecycle->window(), &host) << "the lifecycle follows the host window";
        const auto buildInfo = container.read(appBuildInfoProvider);
        // A failed build-info read leaves the provider empty instead of stopping the start; the
        // view still appears.
        if (c.failing == Step::buildInfo) {
            EXPECT_EQ(buildInfo, std::nullopt);
        } else {
            EXPECT_EQ(buildInfo, (AppBuildInfo{"1.1.9", "windows"}));
        }
        ASSERT_TRUE(scopes[0]->child());
        // The scope's child resolves to the same container, so the pages below it read the
        // providers checked above.
        EXPECT_EQ(ProviderScope::containerOf(scopes[0]->child()), &container);
    }
}

// Taken from the defaults at static initialisation, so these expectations follow whatever the
// defaults hold.
const QString defaultApi = AppConfig::defaults().apiBaseUrl;
const QString configuredApi = QStringLiteral("http://127.0.0.1:1");

// The three configuration failures fall back to the defaults with one warning, audio fails with no
// log entry, and a build-info failure warns but keeps the configured address; the last three stop
// the start with one error. Because the preferences case leaves the configuration unset while the
// pre-flight case has it set, configuration is loaded after the window set-up and before the
// pre-flight, and the error hooks run before both.
INSTANTIATE_TEST_SUITE_P(Cases, BootstrapTest, ::testing::Values(
    BootstrapCase{"all steps succeed", Step::none, true, 0, 0, {}, configuredApi},
    BootstrapCase{"configuration asset missing", Step::configAsset, true, 1, 0,
                  "Bootstrap: Could not load .env file or config: ConfigException: file not found", defaultApi},
    BootstrapCase{"override unreadable", Step::envOverride, true, 1, 0,
                  "Bootstrap: Could not load .env file or config: ", defaultApi},
    BootstrapCase{"CONNECT_TIMEOUT not an integer", Step::connectTimeout, true, 1, 0,
                  "CONNECT_TIMEOUT is not an integer", defaultApi},
    BootstrapCase{"audio fails silently", Step::audio, true, 0, 0, {}, configuredApi},
    BootstrapCase{"build information unreadable", Step::buildInfo, true, 1, 0,
                  "Bootstrap: could not read the app version: ", configuredApi},
    BootstrapCase{"error hooks fail", Step::errorHooks, false, 0, 1, "hooks broke", {}},
    // The window set-up (step 2) already needs the preferences store, so nothing after it runs.
    BootstrapCase{"preferences fail", Step::preferences, false, 0, 1, "preferences unreadable", {}},
    BootstrapCase{"pupil pre-flight fails", Step::preflight, false, 0, 1, "key store locked", configuredApi}));

TEST_F(BootstrapTest, LogsItsStepsInOrderAndAppliesTheOverride)
{
    QWidget host;
    bootstrap(&host, hooksFailingAt(Step::none));
    FakeTime::flush();
    QStringList info;
    // Only info entries are gathered, and only the first two are compared, so later steps may log
    // whatever they like.
    for (const auto &e : LogCapture::entries(LogLevel::info))
        info << e.message;
    // The banner carries the APP_NAME read from the asset, so the asset's values are applied
    // before the banner is logged.
    EXPECT_EQ(info.mid(0, 2), (QStringList{"Bootstrap: Loading environment from assets/prod.env",
                                           "🚀 Bootstrapping zuzu_test [prod]..."}));
    // Both values at once show the merge: the WebSocket address comes from the override and the
    // name from the asset.
    EXPECT_EQ(AppConfig::instance().wsBaseUrl, QStringLiteral("ws://127.0.0.1:1/ws"));
    EXPECT_EQ(AppConfig::instance().appName, QStringLiteral("zuzu_test"));
}

TEST_F(BootstrapTest, OnAClassroomWorkstationTheStoredPupilSessionIsGoneBeforeTheFirstView)
{
    {
        PreferencesStore earlier(dir.filePath(QStringLiteral("preferences.json")));
        earlier.setBool(kInstallMarkerKey, true); // not the first run
    }
    // A pupil session is written under the token manager's key before the start, so the test can
    // see whether bootstrap removes it.
    auto keys = std::make_shared<MemoryKeyStore>();
    ASSERT_TRUE(keys->write(TokenManager::kSessionKey, QStringLiteral(R"({"token":"t","userId":"p-1","exp":4102444800})")));
    QFile classroom(dir.filePath(QStringLiteral("classroom.json")));
    ASSERT_TRUE(classroom.open(QIODevice::WriteOnly));
    // Marks this machine as a classroom workstation with a school attached; the reader built below
    // reads exactly this file.
    classroom.write(R"({"workstation": true, "school": {"id": "s-lab", "name": "Lab School"}})");
    classroom.close();
    auto reader = std::make_shared<const ClassroomWorkstationReader>(classroom.fileName());

    QWidget host;
    BootstrapHooks hooks = hooksFailingAt(Step::none);
    // Bootstrap is handed the test's own key store and reader, which the container is checked to
    // expose afterwards.
    hooks.openKeyStore = [keys]() -> std::shared_ptr<SecureKeyStore> { return keys; };
    hooks.classroomReader = [reader] { return reader; };
    bootstrap(&host, hooks);
    // The wipe runs on the database's own thread.
    ASSERT_TRUE(waitUntil([&] { return !host.findChildren<ProviderScope *>(Qt::FindDirectChildrenOnly).isEmpty(); }))
        << LogCapture::dump().toStdString();

    const auto scopes = host.findChildren<ProviderScope *>(Qt::FindDirectChildrenOnly);
    // The key is absent from the store itself, so the session was wiped before the first view and
    // not merely hidden by the token manager.
    EXPECT_EQ(keys->read(TokenManager::kSessionKey).value(), std::nullopt);
    ProviderContainer &container = scopes[0]->container();
    EXPECT_FALSE(container.read(tokenManagerProvider)->hasStudentSession());
    EXPECT_EQ(container.read(secureKeyStoreProvider), keys);
    EXPECT_EQ(container.read(classroomWorkstationReaderProvider), reader);
}

// A learner kept signed in from an earlier run of this computer meets the installation's setting at launch.
struct WorkstationLaunchCase {
    const char *name;
    QByteArray setting; // the machine-wide file's contents
    // Whether the identity client still has a current user once the first page shows.
    bool staysSignedIn;
    // The router location expected once the splash has handed over.
    QString firstPage;
};

TEST_F(BootstrapTest, APersonalSignInFoundAtLaunchFollowsTheMachineWideSetting)
{
    const WorkstationLaunchCase cases[] = {
        {"classroom workstation", R"({"workstation": true, "school": {"id": "s-lab", "name": "Lab School"}})", false,
         QStringLiteral("/login")},
        // Three reads that fail count as an ordinary computer.
        {"setting unreadable", R"({"workstation": tru)", true, QStringLiteral("/")},
    };
    for (const WorkstationLaunchCase &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture::clear();
        AppConfig::resetForTests(); // each case is a start of its own
        resetDesktopWindowSetUpForTests();
        QTemporaryDir home;
        FakeHttpServer backend;
        FakeIdentityService service(backend);
        // The fake identity service holds one account; its uid names the per-user profile flag
        // written below.
        const QString uid = service.addAccount(QStringLiteral("sam@example.com"), QStringLiteral("sam-pw"), QStringLiteral("Sam"));
        auto time = std::make_shared<FakeTime>();
        auto keys = std::make_shared<MemoryKeyStore>();
        // Each call builds a new client over the same key store and fake clock, so the client
        // bootstrap creates finds the session stored by the sign-in below.
        const auto identityOn = [&] {
            return std::make_shared<IdentityClient>(IdentityClient::Config{service.identityBaseUrl(), service.tokenBaseUrl(),
                                                                           service.apiKey(), keys, time, time});
        };
        // Signing in before bootstrap leaves a persisted session, as an earlier run of the app
        // would.
        runTask(identityOn()->signInWithPassword(QStringLiteral("sam@example.com"), QStringLiteral("sam-pw")));
        {
            // Introduction and this user's profile are marked complete, so without the workstation
            // rule the signed-in learner would go straight to the home page.
            PreferencesStore earlier(home.filePath(QStringLiteral("preferences.json")));
            earlier.setBool(kInstallMarkerKey, true);
            earlier.setBool(QStringLiteral("has_completed_onboarding"), true);
            earlier.setBool(uid + QStringLiteral("_profile_completed"), true);
        }
        ASSERT_TRUE(writeTestFile(home.filePath(QStringLiteral("classroom.json")), c.setting));

        std::shared_ptr<IdentityClient> identity;
        BootstrapHooks hooks = hooksFailingAt(Step::none);
        hooks.openPreferences = [&] { return std::make_shared<PreferencesStore>(home.filePath(QStringLiteral("preferences.json"))); };
        // Keeps the client bootstrap creates, so the test can later ask whether a user is still
        // signed in.
        hooks.createIdentity = [&](const AppSettings &) { return identity = identityOn(); };
        hooks.openKeyStore = [keys]() -> std::shared_ptr<SecureKeyStore> { return keys; };
        hooks.createDatabase = [&] { return std::make_shared<AppDatabase>(home.filePath(QStringLiteral("db.sqlite"))); };
        hooks.classroomReader = [&] { return std::make_shared<const ClassroomWorkstationReader>(home.filePath(QStringLiteral("classroom.json"))); };
        // One fake clock drives bootstrap's timers and the container's clocks, so advancing it
        // moves every timed step of the launch.
        hooks.timers = [time]() -> std::shared_ptr<TimerFactory> { return time; };
        hooks.extraOverrides = {
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time)),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
            overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time)),
        };
        {
            QWidget host;
            host.resize(1280, 720);
            activateForTest(&host);
            bootstrap(&host, hooks);
            // The launch rules' reads pause a second between attempts; the splash holds the first page back.
            SplashScreen *splash = nullptr;
            // Each poll advances the fake clock half a second, carrying the reads' one-second
            // pauses forward until the splash becomes the top route's screen.
            ASSERT_TRUE(waitUntil([&] {
                time->advance(std::chrono::milliseconds(500));
                auto *scope = host.findChild<ProviderScope *>();
                if (!scope)
                    return false;
                Route *top = scope->container().read(routerProvider)->navigator()->topRoute();
                auto *page = top ? qobject_cast<RoutePage *>(top->view()) : nullptr;
                splash = page ? qobject_cast<SplashScreen *>(page->screen()) : nullptr;
                return splash != nullptr;
            })) << LogCapture::dump().toStdString();
            // Jumps the splash animation to 2500 ms; the following wait then expects the router to
            // leave its initial location.
            splash->animation()->setCurrentTime(2500);
            const std::shared_ptr<AppRouter> router = host.findChild<ProviderScope *>()->container().read(routerProvider);
            ASSERT_TRUE(waitUntil([&] {
                time->advance(std::chrono::milliseconds(500));
                return router->currentLocation() != AppRouter::initialLocation;
            })) << LogCapture::dump().toStdString();
            // A workstation signs the remembered learner out and opens the login page; an
            // unreadable setting keeps the session and opens the home page.
            EXPECT_EQ(router->currentLocation(), c.firstPage);
            EXPECT_EQ(identity->currentUser().has_value(), c.staysSignedIn);
        }
        // A request of the page left behind waits on this case's clock for its retry: run it out here, so its
        // closed-client warning is logged now and not in whichever test flushes the clocks next.
        time->advance(std::chrono::minutes(1));
        FakeTime::flush();
        QCoreApplication::processEvents();
    }
}

TEST_F(BootstrapTest, TheRealAssetGivesTheShippedConfiguration)
{
    QWidget host;
    BootstrapHooks hooks = hooksFailingAt(Step::none);
    // Only the asset reader is the production one; the override is empty so nothing masks what the
    // shipped asset holds.
    hooks.readConfigAsset = BootstrapHooks::defaults().readConfigAsset;
    hooks.readEnvOverride = [] { return EnvMap{}; };
    bootstrap(&host, hooks);
    FakeTime::flush();
    EXPECT_TRUE(LogCapture::entries(LogLevel::warning).isEmpty()) << LogCapture::dump().toStdString();
    // The shipped asset must give exactly the default configuration, and reading it must log no
    // warning.
    EXPECT_EQ(AppConfig::instance(), AppConfig::defaults());
    // findChildren searches recursively here, and still exactly one scope is expected anywhere
    // under the host.
    EXPECT_EQ(host.findChildren<ProviderScope *>().size(), 1);
}

TEST_F(BootstrapTest, TheRealRootViewShowsTheSplashThenTheFirstRoute)
{
    auto time = std::make_shared<FakeTime>();
    BootstrapHooks hooks = hooksFailingAt(Step::none);
    hooks.extraOverrides = {
        overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
        overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
        overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
    };
    QWidget host;
    host.resize(1280, 720);
    activateForTest(&host);
    bootstrap(&host, hooks);
    FakeTime::flush();
    auto *scope = host.findChild<ProviderScope *>();
    ASSERT_TRUE(scope) << LogCapture::dump().toStdString();
    const std::shared_ptr<AppRouter> router = scope->container().read(routerProvider);
    // Right after the start the router stands on the splash route; the test advances by the
    // splash's start delay before looking for its screen.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/splash"));

    time->advance(SplashScreen::startDelay);
    auto *page = qobject_cast<RoutePage *>(router->navigator()->topRoute()->view());
    auto *splash = page ? qobject_cast<SplashScreen *>(page->screen()) : nullptr;
    ASSERT_TRUE(splash);
    splash->animation()->setCurrentTime(2500);
    FakeTime::flush();
    // Nobody signed in on a computer that never finished the introduction.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/onboard"));
}

TEST_F(BootstrapTest, AnUpdateOfferRaisedDuringTheSplashWaitsForTheFirstPageAndStays)
{
    // Replaces the fixture's empty feed with one listing a release of version 9.9.9, so the root
    // view's background check has something to offer.
    feed.on(QStringLiteral("GET"), QStringLiteral("/windows/appcast.xml"),
            FakeReply::text(200,
                            "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                            "<item><title>Version 9.9.9</title><sparkle:version>9.9.9</sparkle:version>"
                            "<link>https://example.com/zuzu-9.9.9</link></item></channel></rss>",
                            "application/xml"));
    auto time = std::make_shared<FakeTime>();
    BootstrapHooks hooks = hooksFailingAt(Step::none);
    // The reader points at a file that does not exist, so the machine reads as an ordinary
    // computer and the background check may run.
    hooks.classroomReader = [this] { return std::make_shared<const ClassroomWorkstationReader>(dir.filePath(QStringLiteral("none.json"))); };
    hooks.extraOverrides = {
        overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time)),
        overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
        overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time)),
    };
    // Where the router stands when the updater makes its offer (watched from before the root view exists).
    std::optional<QString> offeredAt;
    // Wraps the default root view: the updater's signal is connected before the real view is
    // built, so an offer raised at any point of the start is recorded.
    hooks.makeRootView = [&offeredAt](ProviderContainer &container) {
        std::shared_ptr<AppRouter> router = container.read(routerProvider);
        // Passing the router as context object ties the connection's life to it, so the lambda's
        // raw router pointer is never used after the router is gone.
        QObject::connect(container.read(desktopUpdaterProvider).get(), &DesktopUpdater::updateOffered, router.get(),
                         [&offeredAt, router = router.get()] { offeredAt = router->currentLocation(); });
        return BootstrapHooks::defaults().makeRootView(container);
    };
    QWidget host;
    host.resize(1280, 720);
    activateForTest(&host);
    bootstrap(&host, hooks);
    ASSERT_TRUE(waitUntil([&] { return offeredAt.has_value(); })) << LogCapture::dump().toStdString();
    // The offer arrived while the router was still at its initial location, before any first page.
    EXPECT_EQ(*offeredAt, AppRouter::initialLocation);

    const std::shared_ptr<AppRouter> router = host.findChild<ProviderScope *>()->container().read(routerProvider);
    time->advance(SplashScreen::startDelay);
    auto *page = qobject_cast<RoutePage *>(router->navigator()->topRoute()->view());
    auto *splash = page ? qobject_cast<SplashScreen *>(page->screen()) : nullptr;
    ASSERT_TRUE(splash);
    splash->animation()->setCurrentTime(2500);
    // The offer's buttons, shown on the top route of the first page's stack.
    const auto offerButtons = [&] {
        QStringList shown;
        Route *top = router->navigator()->topRoute();
        // Returns nothing unless the top route is a dialog, so buttons on an ordinary page don't
        // count.
        if (!top || top->kind() != Route::Kind::dialog)
            return shown;
        for (QWidget *w : top->view()->findChildren<QWidget *>()) {
            if (w->isVisible() && (w->accessibleName() == QStringLiteral("Download") || w->accessibleName() == QStringLiteral("Later")))
                shown << w->accessibleName();
        }
        // Sorted so the comparison below doesn't depend on widget order.
        shown.sort();
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] {
        FakeTime::flush();
        return router->currentLocation() == QStringLiteral("/onboard") && !offerButtons().isEmpty();
    })) << router->currentLocation().toStdString();
    // The fade to the first page has ended and the offer is still there.
    time->advance(std::chrono::seconds(5));
    for (int i = 0; i < 5; ++i) {
        FakeTime::flush();
        QCoreApplication::processEvents();
    }
    // After five seconds of fake time and several event-loop passes both buttons still show, so
    // the transition to the first page did not dismiss the offer.
    EXPECT_EQ(offerButtons(), (QStringList{QStringLiteral("Download"), QStringLiteral("Later")}));
    // An offer, not a loss: "Download" is drawn in the primary colour, not in the red of a destructive question.
    QWidget *offer = router->navigator()->topRoute()->view();
    auto *question = qobject_cast<ConfirmDialog *>(offer);
    // The dialog route's view may be the ConfirmDialog itself or a widget that contains it.
    if (!question)
        question = offer->findChild<ConfirmDialog *>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->confirmButton()->color(), ThemeScope::of(question).primaryColor);
    EXPECT_NE(question->cancelButton()->color(), question->confirmButton()->color());
}
} // namespace
