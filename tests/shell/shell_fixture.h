#pragma once

#include "app/core/config/app_settings.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "app/features/school_auth/presentation/providers/classroom_workstation_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/utils/app_logger.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_time.h"

#include <QTemporaryDir>

#include <memory>

// A registry whose write can be made to fail; counts the writes.
struct FakeUpdaterRegistry final : UpdaterRegistry {
    bool fail = false;
    int writes = 0;
    void disableOwnChecks() override
    {
        ++writes;
        if (fail)
            throw std::runtime_error("registry locked");
    }
};

// The container of the shell's tests: fake time and lifecycle, preferences in a temporary folder, every
// address on this machine, version 1.2.0. Without an identity client the session holder only holds the
// states the tests set.
struct ShellContext {
    QTemporaryDir dir;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<FakeUpdaterRegistry> registry = std::make_shared<FakeUpdaterRegistry>();
    std::optional<bool> workstation = false;
    std::unique_ptr<ProviderContainer> container;

    explicit ShellContext(QString feedBase = QStringLiteral("http://127.0.0.1:1"), std::vector<ProviderOverride> extra = {})
    {
        preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
        AppSettings settings;
        settings.downloadsBaseUrl = feedBase;
        std::vector<ProviderOverride> overrides{
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
            overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
            overrideWithValue(appLifecycleProvider, std::shared_ptr<AppLifecycle>(lifecycle)),
            overrideWithValue(sharedPreferencesProvider, preferences),
            overrideWithValue(appSettingsProvider, settings),
            overrideWithValue(appBuildInfoProvider, std::optional<AppBuildInfo>(AppBuildInfo{"1.2.0", "windows"})),
            overrideWithValue(updaterRegistryProvider, std::shared_ptr<UpdaterRegistry>(registry)),
            // No school chosen on this machine (the real one needs the pupil sign-in's whole stack).
            overrideWithValue(studentPrefersSchoolTabProvider, false),
        };
        for (auto &o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    ~ShellContext() { container.reset(); }

    std::shared_ptr<SessionLifecycleService> session() { return container->read(sessionLifecycleServiceProvider); }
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
