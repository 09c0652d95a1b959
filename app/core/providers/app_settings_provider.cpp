/*
 * Loads the settings through AppSettings::load when the provider is first read.
 */
#include "app/core/providers/app_settings_provider.h"

const Provider<AppSettings> appSettingsProvider("appSettingsProvider", [](Ref &) { return AppSettings::load(); });
