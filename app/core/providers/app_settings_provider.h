#pragma once

#include "app/core/config/app_settings.h"
#include "app/core/providers/provider_container.h"

// The off-machine addresses: the shipping defaults with the development override (VANTREL_ENV_FILE)
// applied. Tests override it so that every address points at the fake backend.
extern const Provider<AppSettings> appSettingsProvider;
