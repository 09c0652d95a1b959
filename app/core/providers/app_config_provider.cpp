/*
 * Hands out a copy of the process-wide AppConfig instance.
 */
#include "app/core/providers/app_config_provider.h"

const Provider<AppConfig> appConfigProvider("appConfigProvider", [](Ref &) { return AppConfig::instance(); });
