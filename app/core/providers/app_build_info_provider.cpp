/*
 * Defaults to no build information; a real record comes only from an override.
 */
#include "app/core/providers/app_build_info_provider.h"

const Provider<std::optional<AppBuildInfo>> appBuildInfoProvider(
    "appBuildInfoProvider", [](Ref &) -> std::optional<AppBuildInfo> { return std::nullopt; });
