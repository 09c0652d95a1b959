/*
 * Builds the provider containers the shell tests run on. ShellContext owns a fake clock, a fake
 * lifecycle, a preferences file in a temporary folder and a fake updater registry, and turns them
 * into overrides for the application's providers. The sign-in controllers are replaced by ones
 * whose dependencies fail or do nothing, and every address points at a closed local port. The
 * constructor gives the standard container; forLiveMatch gives one for live-match pages on the
 * caller's clock and services. Tests change the session through setSession, which goes through
 * whatever container is current.
 */
#pragma once

#include "app/core/config/app_settings.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_config_provider.h"
#include "app/features/auth/presentation/providers/auth_controller_providers.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/db/app_database.h"
#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/audio_service_provider.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/utils/app_logger.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_time.h"
#include "tests/support/fake_updater_registry.h"
#include "tests/support/on_fake_time.h"

#include <QTemporaryDir>

#include <memory>

// A school repository that knows no school and answers every call with a failure.
struct NoSchoolRepository final : StudentAuthRepository {
    // Every failing call reports a network failure.
    static Failure none() { return Failure::network(); }
    QCoro::Task<Result<StudentAccount>> signIn(InstitutionInfo, QString, QString) override { co_return std::unexpected(none()); }
    QCoro::Task<Result<StudentAccount>> loadAccount(QString) override { co_return std::unexpected(none()); }
    // Unlike the other lookups, a missing cached account is an empty value, not a failure.
    QCoro::Task<std::optional<StudentAccount>> cachedAccount(QString) override { co_return std::nullopt; }
    QCoro::Task<void> revokeToken(QString) override { co_return; }
    QCoro::Task<Result<QList<InstitutionInfo>>> searchSchools(QString) override { co_return std::unexpected(none()); }
    std::optional<InstitutionInfo> rememberedSchool() override { return std::nullopt; }
    void forgetRememberedSchool() override {}
};

// A controller whose email and Google sign-ins all fail with a network failure and whose session
// is always unauthenticated; its timers are real Qt timers, not the fake clock.
inline std::shared_ptr<AuthController> idleAuthController()
{
    AuthController::Dependencies d;
    // One lambda serves both email sign-in and sign-up, since they share a signature.
    const auto refuse = [](QString, QString) -> QCoro::Task<VoidResult> { co_return std::unexpected(Failure::network()); };
    d.signInWithEmail = refuse;
    d.signUpWithEmail = refuse;
    d.signInWithGoogle = []() -> QCoro::Task<VoidResult> { co_return std::unexpected(Failure::network()); };
    d.sessionStatus = []() { return SessionStatus::unauthenticated; };
    d.timers = std::make_shared<QtTimerFactory>();
    return std::make_shared<AuthController>(std::move(d));
}

// Each call gets a fresh notifier. Backend login and avatar upload fail, there is no current
// email, and advancing the registration status does nothing.
inline std::shared_ptr<RegistrationController> idleRegistrationController()
{
    RegistrationController::Dependencies d;
    d.registration = std::make_shared<RegistrationNotifier>();
    d.loginToBackend = [](LoginPayload) -> QCoro::Task<Result<QJsonValue>> { co_return std::unexpected(Failure::network()); };
    d.currentEmail = []() { return std::optional<QString>(); };
    d.advanceRegistrationStatus = [](QString) -> QCoro::Task<void> { co_return; };
    d.updateAvatar = [](QString) -> QCoro::Task<VoidResult> { co_return std::unexpected(Failure::network()); };
    return std::make_shared<RegistrationController>(std::move(d));
}

// Uses its own FakeTime, separate from any context's clock. Preparing a pupil sign-in always
// reports false.
inline std::shared_ptr<StudentSignInController> idleStudentSignInController()
{
    StudentSignInController::Dependencies d;
    d.repository = std::make_shared<NoSchoolRepository>();
    d.clock = std::make_shared<FakeTime>();
    d.prepareStudentSignIn = []() -> QCoro::Task<bool> { co_return false; };
    d.startStudentSession = [](QString) -> QCoro::Task<void> { co_return; };
    d.endSessionWithError = []() -> QCoro::Task<void> { co_return; };
    d.sessionEndedWithError = []() { return false; };
    d.reportSignInResult = [](QString) {};
    auto controller = std::make_shared<StudentSignInController>(std::move(d));
    // Built with an empty argument before it is handed to the container.
    controller->build({});
    return controller;
}

// The container of the shell's tests: fake time and lifecycle, preferences in a temporary folder, every
// address on this machine, version 1.2.0. Without an identity client the session holder only holds the
// states the tests set.
struct ShellContext {
    // Declared first so the folder exists before preferences points into it and is removed only
    // after the other members are gone.
    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<FakeUpdaterRegistry> registry = std::make_shared<FakeUpdaterRegistry>();
    std::optional<bool> workstation = false;
    std::unique_ptr<ProviderContainer> container;

    explicit ShellContext(QString feedBase = QStringLiteral("http://127.0.0.1:1"), std::vector<ProviderOverride> extra = {})
    {
        // The preferences file lives in the temporary folder, so each context starts from empty
        // preferences.
        preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
        AppSettings settings;
        // The download feed is the only address a test can choose, for example a fake HTTP
        // server's base.
        settings.downloadsBaseUrl = feedBase;
        // The sign-in screens build the account clients: every address on this machine, nothing listening.
        settings.identityBaseUrl = QStringLiteral("http://127.0.0.1:1/identity");
        settings.identityTokenBaseUrl = QStringLiteral("http://127.0.0.1:1/token");
        settings.websiteBaseUrl = QStringLiteral("http://127.0.0.1:1/site");
        settings.timeServerHost = QStringLiteral("127.0.0.1");
        settings.timeServerPort = 1;
        AppConfig config = AppConfig::defaults();
        config.apiBaseUrl = QStringLiteral("http://127.0.0.1:1");
        config.wsBaseUrl = QStringLiteral("ws://127.0.0.1:1/ws");
        // Overrides are gathered in order: the app's own, the config, the idle sign-in
        // controllers, then the caller's extras.
        std::vector<ProviderOverride> overrides = appOverrides(settings);
        overrides.push_back(overrideWithValue(appConfigProvider, config));
        appendOverrides(overrides, signInScreenOverrides());
        appendOverrides(overrides, std::move(extra));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    // The container is dropped first, so its providers release the clock, lifecycle and
    // preferences before those members are destroyed.
    ~ShellContext() { container.reset(); }

    // The container of a live match's pages, on the caller's clock and lifecycle: the live connection
    // `service`, the local database, audio and play recorder the caller watches, no REST server behind
    // (a closed port), a personal learner at a desktop; nothing reaches off this machine.
    static std::unique_ptr<ShellContext> forLiveMatch(const std::shared_ptr<FakeTime> &time, const std::shared_ptr<FakeAppLifecycle> &lifecycle,
                                                      const std::shared_ptr<VantrelWsService> &service,
                                                      const std::shared_ptr<AppDatabase> &db, std::shared_ptr<AudioService> audio,
                                                      std::shared_ptr<PlayRecorder> recorder)
    {
        // The default constructor builds a full container, which is dropped at once and rebuilt
        // below on the caller's services.
        auto context = std::make_unique<ShellContext>();
        context->container.reset();
        // The clock and lifecycle are swapped before appOverrides, because appOverrides reads
        // these members.
        context->time = time;
        context->lifecycle = lifecycle;
        AppSettings settings;
        settings.downloadsBaseUrl = QStringLiteral("http://127.0.0.1:1");
        settings.timeServerHost = QStringLiteral("127.0.0.1");
        settings.timeServerPort = 1;
        std::vector<ProviderOverride> overrides = context->appOverrides(settings);
        appendOverrides(overrides, {
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(apiClientProvider, std::make_shared<APIClient>(APIClient::Options{
                                                     QStringLiteral("http://127.0.0.1:1"), std::nullopt, {}, nullptr, time, time})),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(audioServiceProvider, audio),
            overrideWithValue(playRecorderProvider, recorder),
            overrideWithValue(isDesktopProvider, true),
            overrideWithValue(classroomWorkstationProvider, ClassroomWorkstationSetting{false, std::nullopt, false}),
            overrideWithValue(isClassroomWorkstationProvider, AsyncValue<bool>::data(false)),
        });
        appendOverrides(overrides, signInScreenOverrides());
        context->container = std::make_unique<ProviderContainer>(std::move(overrides));
        return context;
    }

    // What the application sets up for itself over this context: its clocks on `time`, the lifecycle, the
    // preferences, `settings`, version 1.2.0 and the updater registry.
    std::vector<ProviderOverride> appOverrides(const AppSettings &settings) const
    {
        // onFakeTime puts the application's clocks on this context's time alongside the listed
        // overrides.
        return onFakeTime(time, {
            overrideWithValue(appLifecycleProvider, std::shared_ptr<AppLifecycle>(lifecycle)),
            overrideWithValue(sharedPreferencesProvider, preferences),
            overrideWithValue(appSettingsProvider, settings),
            overrideWithValue(appBuildInfoProvider, std::optional<AppBuildInfo>(AppBuildInfo{"1.2.0", "windows"})),
            overrideWithValue(updaterRegistryProvider, std::shared_ptr<UpdaterRegistry>(registry)),
        });
    }

    // The sign-in screens' controllers without the account and school clients behind them, and no school
    // chosen on this machine (the real choice needs the pupil sign-in's whole stack).
    static std::vector<ProviderOverride> signInScreenOverrides()
    {
        return {
            overrideWithValue(authControllerProvider, idleAuthController()),
            overrideWithValue(googleSignInAvailableProvider, false),
            overrideWithValue(registrationControllerProvider, idleRegistrationController()),
            overrideWithValue(currentUserProvider, std::optional<AuthUser>()),
            overrideWithValue(studentSignInControllerProvider, idleStudentSignInController()),
            overrideWithValue(studentPrefersSchoolTabProvider, false),
        };
    }

    // Read from the current container, so it follows a container a test has replaced.
    std::shared_ptr<SessionLifecycleService> session() { return container->read(sessionLifecycleServiceProvider); }
    // Any status other than unauthenticated gets the user id "u1"; pupil marks the session as a
    // student's.
    void setSession(SessionStatus status, bool pupil = false)
    {
        SessionState state;
        state.status = status;
        state.isStudent = pupil;
        if (status != SessionStatus::unauthenticated)
            state.userId = QStringLiteral("u1");
        session()->setState(state);
    }
};
