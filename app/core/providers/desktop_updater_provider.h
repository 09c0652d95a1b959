#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/desktop_updater.h"

#include <memory>

// Where the updater writes its settings; tests replace it (to make it fail).
extern const Provider<std::shared_ptr<UpdaterRegistry>> updaterRegistryProvider;
// The desktop updater of the run: the feed from the settings, the installed version from the build
// information.
extern const Provider<std::shared_ptr<DesktopUpdater>> desktopUpdaterProvider;
