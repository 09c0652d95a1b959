#include "app/shell/startup/bootstrap.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/config/app_config.h"
#include "app/core/config/env_file_reader.h"
#include "app/shell/startup/my_app.h"
#include "app/core/desktop/app_window_provider.h"
#include "app/core/desktop/desktop_window.h"
#include "app/core/desktop/widget_app_window.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/app_provider_observer.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_scope.h"
#include "app/core/providers/secure_key_store_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/services/crashlytics_service.h"
#include "app/core/session/session_storage_cleaner.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/platform/file_secure_key_store.h"
#include "app/platform/main_window_lifecycle.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QWidget *makeMyApp(ProviderContainer &container) { return new MyApp(container); }

// Step 5: AppConfig from the asset (the development override's keys win); defaults when that fails.
void loadConfiguration(const BootstrapHooks &hooks)
{
    AppLogger::i(QStringLiteral("Bootstrap: Loading environment from assets/prod.env"));
    std::exception_ptr failure;
    try {
        EnvMap env = hooks.readConfigAsset();
        const EnvMap overrides = hooks.readEnvOverride();
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            env.insert(it.key(), it.value());
        AppConfig::loadFromEnv(env);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::w(QStringLiteral("Bootstrap: Could not load .env file or config: ") + exceptionText(failure));
        AppConfig::set(AppConfig::defaults());
    }
}

} // namespace

BootstrapHooks BootstrapHooks::defaults()
{
    BootstrapHooks hooks;
    hooks.loadSettings = [] { return AppSettings::load(); };
    hooks.createIdentity = [](const AppSettings &settings) { return makeIdentityClient(settings); };
    hooks.setupErrorHandlers = [] { CrashlyticsService::instance().setupErrorHandlers(); };
    hooks.readConfigAsset = [] { return EnvFileReader::read(QStringLiteral(":/assets/prod.env")); };
    hooks.readEnvOverride = [] { return EnvFileReader::readOverride(); };
    hooks.openKeyStore = []() -> std::shared_ptr<SecureKeyStore> { return std::make_shared<FileSecureKeyStore>(); };
    hooks.createDatabase = [] { return std::make_shared<AppDatabase>(); };
    hooks.classroomReader = [] { return std::make_shared<const ClassroomWorkstationReader>(); };
    hooks.timers = []() -> std::shared_ptr<TimerFactory> { return std::make_shared<QtTimerFactory>(); };
    hooks.runPreflight = runStudentSessionPreflight;
    hooks.createAudio = [] { return makeAudioService(); };
    hooks.prepareAudio = []() -> QCoro::Task<void> { co_return; };
    hooks.openPreferences = [] { return std::make_shared<PreferencesStore>(); };
    hooks.loadBuildInfo = [] { return AppBuildInfo::load(); };
    hooks.setUpDesktopWindow = [](QWidget *window, std::shared_ptr<PreferencesStore> preferences) {
        ::setUpDesktopWindow(window, std::move(preferences), screenWorkAreas());
    };
    hooks.makeRootView = makeMyApp;
    return hooks;
}

QCoro::Task<void> runBootstrapSteps(QPointer<QWidget> host, BootstrapHooks hooks)
{
    // Objects handed to every subsystem through the container's overrides.
    std::vector<ProviderOverride> overrides;

    // 1. The toolkit: the host program made the QApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::logic_error("Bootstrap: no QApplication");

    // 2. Desktop window set-up (minimum size, saved or centred bounds, bounds saver). It reads the
    //    preferences store, which step 8 then hands on: one store instance for the whole run.
    std::shared_ptr<PreferencesStore> preferences = hooks.openPreferences();
    if (!preferences)
        throw std::runtime_error("Bootstrap: the preferences store could not be opened");
    if (!host)
        throw std::logic_error("Bootstrap: the host window is gone");
    hooks.setUpDesktopWindow(host->window(), preferences);
    // The close guard intercepts closing through this one window object.
    auto appWindow = std::make_shared<WidgetAppWindow>();
    appWindow->attach(host->window());
    overrides.push_back(overrideWithValue(appWindowProvider, std::shared_ptr<AppWindow>(appWindow)));

    // 3. Cloud start-up: the identity client over the compiled-in project options (AppSettings::cloud, the
    //    identity addresses). It restores a kept sign-in from the key store without touching the network.
    const AppSettings settings = hooks.loadSettings();
    overrides.push_back(overrideWithValue(appSettingsProvider, settings));
    const std::shared_ptr<IdentityClient> identity = hooks.createIdentity(settings);
    if (!identity)
        throw std::runtime_error("Bootstrap: the identity client could not be created");
    overrides.push_back(overrideWithValue(identityClientProvider, identity));

    // 4. Error hooks.
    hooks.setupErrorHandlers();

    // 5. Configuration.
    loadConfiguration(hooks);

    // 6.
    AppLogger::i(QStringLiteral("🚀 Bootstrapping ") + AppConfig::instance().appName + QStringLiteral(" [prod]..."));

    // 7. Audio: any failure skips the rest of the step, without a log entry.
    try {
        std::shared_ptr<AudioService> audio = hooks.createAudio ? hooks.createAudio() : nullptr;
        if (audio) {
            overrides.push_back(overrideWithValue(audioServiceProvider, audio));
            audio->setAssetPrefix(QStringLiteral("assets/sounds/"));
            audio->initialiseMusic();
            audio->stopMusic();
        }
        co_await hooks.prepareAudio();
    } catch (...) {
    }

    // 8. Preferences store (opened for step 2).
    overrides.push_back(overrideWithValue(sharedPreferencesProvider, preferences));

    // 9. TokenManager, built as tokenManagerProvider would build it; override tokenManagerProvider.
    const std::shared_ptr<SecureKeyStore> keyStore = hooks.openKeyStore();
    const std::shared_ptr<TokenManager> tokens = makeTokenManager(
        std::static_pointer_cast<IIdentityAuth>(identity), [preferences]() { return preferences.get(); }, keyStore);
    overrides.push_back(overrideWithValue(tokenManagerProvider, tokens));
    overrides.push_back(overrideWithValue(secureKeyStoreProvider, keyStore));

    // 10. AppDatabase over its lazily opened background connection; override databaseProvider.
    const std::shared_ptr<AppDatabase> database = hooks.createDatabase();
    overrides.push_back(overrideWithValue(databaseProvider, database));

    // 11. SessionStorageCleaner over that database (the pupil pre-flight may wipe with it before any view).
    const auto cleaner = std::make_shared<SessionStorageCleaner>(database, [preferences]() { return preferences; });

    // 12. Pupil pre-flight with the cleaner, the classroom-workstation query (three attempts one second
    //     apart), the preferences store and the TokenManager. Its failure ends the bootstrap.
    const std::shared_ptr<const ClassroomWorkstationReader> classroomReader = hooks.classroomReader();
    overrides.push_back(overrideWithValue(classroomWorkstationReaderProvider, classroomReader));
    const std::shared_ptr<TimerFactory> timers = hooks.timers();
    StudentSessionPreflightInput preflight;
    preflight.wipe = [cleaner]() { return cleaner->wipe(); };
    preflight.isClassroomWorkstation = [classroomReader, timers]() { return askIsClassroomWorkstation(classroomReader, timers); };
    preflight.preferences = preferences;
    preflight.tokens = tokens;
    preflight.keyStore = keyStore;
    QCoro::Task<void> preflightRun = hooks.runPreflight(std::move(preflight));
    co_await std::move(preflightRun);

    // 13. Late Escape-key handler: a filter on the top-level window, which sees a key only after every
    //     focused widget let it through.
    if (host)
        new UnhandledEscapeHandler(host->window());

    // 14. Build information; without it the REST clients send no version headers.
    std::optional<AppBuildInfo> buildInfo;
    std::exception_ptr buildInfoFailure;
    try {
        buildInfo = co_await hooks.loadBuildInfo();
    } catch (...) {
        buildInfoFailure = std::current_exception();
    }
    if (buildInfoFailure)
        AppLogger::w(QStringLiteral("Bootstrap: could not read the app version: ") + exceptionText(buildInfoFailure));
    overrides.push_back(overrideWithValue(appBuildInfoProvider, buildInfo));

    // 15. The container with the overrides and the observer, and the first view inside it.
    if (!host)
        throw std::logic_error("Bootstrap: the host window is gone");
    // The lifecycle follows the host's top-level window (minimised or hidden means paused).
    auto lifecycle = std::make_shared<MainWindowLifecycle>();
    lifecycle->attach(host->window());
    overrides.push_back(overrideWithValue(appLifecycleProvider, std::shared_ptr<AppLifecycle>(lifecycle)));
    overrides.insert(overrides.end(), hooks.extraOverrides.begin(), hooks.extraOverrides.end());
    auto container = std::make_unique<ProviderContainer>(
        std::move(overrides), std::vector<std::shared_ptr<ProviderObserver>>{std::make_shared<AppProviderObserver>()});
    auto *scope = new ProviderScope(std::move(container), hooks.makeRootView, host);
    auto *layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(scope);
    scope->show();
}

void bootstrap(QWidget *host, BootstrapHooks hooks)
{
    spawnGuarded([host = QPointer<QWidget>(host), hooks = std::move(hooks)]() -> QCoro::Task<void> {
        co_await runBootstrapSteps(host, hooks);
    });
}
