#pragma once

#include "app/core/providers/provider_container.h"
#include "app/platform/url_launcher.h"

#include <memory>

// Opens web, mail and telephone addresses (the system browser on the desktop; a recorder in tests).
extern const Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider;
