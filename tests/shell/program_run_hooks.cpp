/*
 * Prepares a test program run against a given backend: programRunHooks builds bootstrap hooks that
 * keep preferences, the database and the classroom file in one folder, take a supplied key store,
 * and use one FakeTime for timers and both clocks. useProgramEnvFile writes a test.env for the
 * same backend and points VANTREL_ENV_FILE at it. endProgramRun flushes fake time, clears that
 * variable and resets config and crash reporting, undoing what the other two set.
 */
#include "tests/shell/program_run_hooks.h"

#include "app/core/config/app_build_info.h"
#include "app/core/config/app_config.h"
#include "app/core/db/app_database.h"
#include "app/core/desktop/desktop_window.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container_core.h"
#include "app/core/session/classroom_workstation_reader.h"
#include "app/core/utils/app_logger.h"
#include "app/platform/preferences_store.h"
#include "app/platform/secure_key_store.h"
#include "tests/support/fake_time.h"
#include "tests/support/local_env.h"

#include <QDir>
#include <QFile>

BootstrapHooks programRunHooks(const QString &folder, const QString &backendUrl, std::shared_ptr<SecureKeyStore> keys,
                               std::shared_ptr<FakeTime> time)
{
    // Clears config and desktop window setup left by an earlier run in the same process.
    AppConfig::resetForTests();
    resetDesktopWindowSetUpForTests();
    const QDir dir(folder);
    BootstrapHooks hooks = BootstrapHooks::defaults();
    hooks.readConfigAsset = [backendUrl] { return EnvMap{{"APP_NAME", "zuzu_test"}, {"API_BASE_URL", backendUrl}}; };
    hooks.readEnvOverride = [] { return EnvMap{{"WS_BASE_URL", "ws://127.0.0.1:1/ws"}}; };
    hooks.openPreferences = [dir] { return std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("preferences.json"))); };
    hooks.openKeyStore = [keys = std::move(keys)] { return keys; };
    hooks.createDatabase = [dir] { return std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite"))); };
    hooks.classroomReader = [dir] {
        // The reader points at a file this code never writes in the folder.
        return std::make_shared<const ClassroomWorkstationReader>(dir.filePath(QStringLiteral("no-classroom.json")));
    };
    hooks.loadBuildInfo = []() -> QCoro::Task<AppBuildInfo> { co_return AppBuildInfo::fromVersion(QStringLiteral("1.1.9")); };
    hooks.timers = [time]() -> std::shared_ptr<TimerFactory> { return time; };
    // One FakeTime backs the timer factory, wall clock and app clock, so all three share a single
    // time source.
    hooks.extraOverrides = {
        overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time)),
        overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time)),
        overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time)),
    };
    return hooks;
}

bool useProgramEnvFile(const QString &folder, const QString &backendUrl)
{
    QFile env(QDir(folder).filePath(QStringLiteral("test.env")));
    // On failure the variable is left unset and nothing is written.
    if (!env.open(QIODevice::WriteOnly))
        return false;
    QByteArray settings = localEnvFile(backendUrl.toUtf8());
    // If the default endpoint line is absent, replace leaves the settings unchanged.
    settings.replace("REACHABILITY_DEFAULT_ENDPOINTS=http://127.0.0.1:1", "REACHABILITY_DEFAULT_ENDPOINTS=" + backendUrl.toUtf8());
    env.write(settings);
    env.close();
    qputenv("VANTREL_ENV_FILE", env.fileName().toUtf8());
    return true;
}

void endProgramRun()
{
    // Pending fake timers run before the environment and config are reset.
    FakeTime::flush();
    qunsetenv("VANTREL_ENV_FILE");
    AppConfig::resetForTests();
    AppLogger::resetCrashReportingForTests();
}
