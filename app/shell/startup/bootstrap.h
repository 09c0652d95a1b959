#pragma once

#include "app/core/config/app_build_info.h"
#include "app/core/config/app_settings.h"
#include "app/core/db/app_database.h"
#include "app/core/config/env_parser.h"
#include "app/core/providers/provider_container.h"
#include "app/shell/session/student_session_preflight.h"
#include "app/core/session/classroom_workstation_reader.h"
#include "app/platform/timer_factory.h"
#include "app/platform/identity/identity_client.h"
#include "app/platform/preferences_store.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>
#include <memory>

class AudioService;

// The steps of the bootstrap that touch the outside world. The defaults are the real ones; tests replace
// single steps (to make one fail, or to avoid a real file).
struct BootstrapHooks {
    // Step 2: set up the host's top-level window with the preferences store.
    std::function<void(QWidget *window, std::shared_ptr<PreferencesStore> preferences)> setUpDesktopWindow;
    // Step 3: the off-machine settings and, from them, the identity client of the personal accounts.
    std::function<AppSettings()> loadSettings;
    std::function<std::shared_ptr<IdentityClient>(const AppSettings &)> createIdentity;
    // Step 4: install the global error hooks.
    std::function<void()> setupErrorHandlers;
    // Step 5: the keys of the configuration asset (throws when it is missing or empty) and of the
    // development override named by VANTREL_ENV_FILE (empty without one), whose keys win.
    std::function<EnvMap()> readConfigAsset;
    std::function<EnvMap()> readEnvOverride;
    // Step 7: the audio service (handed to everyone through the container), then any further preparation.
    // A failure skips the rest of the step silently.
    std::function<std::shared_ptr<AudioService>()> createAudio;
    std::function<QCoro::Task<void>()> prepareAudio;
    // Step 8: the preferences store instance.
    std::function<std::shared_ptr<PreferencesStore>()> openPreferences;
    // Step 9: the key store of the pupil session, shared by the token manager, the pupil pre-flight and the
    // rest of the run.
    std::function<std::shared_ptr<SecureKeyStore>()> openKeyStore;
    // Step 10: the local database (opened on its first statement, not here).
    std::function<std::shared_ptr<AppDatabase>()> createDatabase;
    // Step 12: the machine-wide classroom-workstation setting (read for the whole run from this reader), the
    // timers of its retried query, and the pupil pre-flight itself.
    std::function<std::shared_ptr<const ClassroomWorkstationReader>()> classroomReader;
    std::function<std::shared_ptr<TimerFactory>()> timers;
    std::function<QCoro::Task<void>(StudentSessionPreflightInput)> runPreflight;
    // Step 14: the build information.
    std::function<QCoro::Task<AppBuildInfo>()> loadBuildInfo;
    // Step 15: the first view, built inside the container.
    std::function<QWidget *(ProviderContainer &)> makeRootView;
    // Step 15: replacements added after the bootstrap's own (a test drives the clocks through them).
    std::vector<ProviderOverride> extraOverrides;

    static BootstrapHooks defaults();
};

// Prepares every object that lives for the whole run, in a fixed order, then shows the first view inside
// the provider container as the host window's only child. Runs inside the guarded zone and returns without
// waiting: a step that fails (other than configuration, audio and build information, which have their own
// fallbacks) ends the bootstrap in the zone's handler, and the window stays as the host made it.
void bootstrap(QWidget *host, BootstrapHooks hooks = BootstrapHooks::defaults());

// The body of bootstrap(): the steps themselves; a failing step's error propagates.
QCoro::Task<void> runBootstrapSteps(QPointer<QWidget> host, BootstrapHooks hooks);
