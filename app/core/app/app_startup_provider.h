/*
 * Declares the container provider that yields the shared AppStartupService.
 */
#pragma once

#include "app/core/app/app_startup_service.h"
#include "app/core/providers/provider_container.h"

#include <memory>

extern const Provider<std::shared_ptr<AppStartupService>> appStartupServiceProvider;
