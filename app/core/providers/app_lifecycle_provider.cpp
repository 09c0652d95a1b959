/*
 * Makes a fresh MainWindowLifecycle by default, with no window attached yet.
 */
#include "app/core/providers/app_lifecycle_provider.h"

#include "app/platform/main_window_lifecycle.h"

const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider(
    QStringLiteral("appLifecycleProvider"),
    [](Ref &) -> std::shared_ptr<AppLifecycle> { return std::make_shared<MainWindowLifecycle>(); });
