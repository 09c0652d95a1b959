#pragma once

#include "app/core/config/app_config.h"
#include "app/core/providers/provider_container.h"

// The process-wide AppConfig (set by the bootstrap). Tests override it with their own addresses.
extern const Provider<AppConfig> appConfigProvider;
