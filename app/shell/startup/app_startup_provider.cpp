/*
 * Builds the start-up service the container hands out, wired to the app lifecycle, timer factory
 * and clock it waits on. globalWork stays empty, so the constructor supplies the default.
 */
#include "app/shell/startup/app_startup_provider.h"

#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"

const Provider<std::shared_ptr<AppStartupService>> appStartupServiceProvider(
    QStringLiteral("appStartupServiceProvider"), [](Ref &ref) {
        AppStartupService::Dependencies deps;
        deps.lifecycle = ref.read(appLifecycleProvider);
        deps.timers = ref.read(timerFactoryProvider);
        deps.clock = ref.read(appClockProvider);
        return std::make_shared<AppStartupService>(std::move(deps));
    });
