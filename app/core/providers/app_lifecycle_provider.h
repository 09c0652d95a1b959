#pragma once

#include "app/core/providers/provider_container.h"
#include "app/platform/app_lifecycle.h"

#include <memory>

// The application's lifecycle. By default a MainWindowLifecycle that follows no window until the bootstrap
// attaches the host window to it; tests override it with a FakeAppLifecycle.
extern const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider;
