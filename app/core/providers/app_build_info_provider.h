#pragma once

#include "app/core/config/app_build_info.h"
#include "app/core/providers/provider_container.h"

#include <optional>

// The build information for the REST clients. Its own value is none; the bootstrap overrides it with the
// loaded record (or none when loading failed), and then no version headers are sent.
extern const Provider<std::optional<AppBuildInfo>> appBuildInfoProvider;
