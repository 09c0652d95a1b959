#pragma once

#include "app/core/desktop/app_window.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// The application window of the run. By default a window that follows no widget until the bootstrap
// attaches the host window; tests override it.
extern const Provider<std::shared_ptr<AppWindow>> appWindowProvider;
