#include "app/core/providers/desktop_updater_provider.h"

#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"

const Provider<std::shared_ptr<UpdaterRegistry>> updaterRegistryProvider(
    QStringLiteral("updaterRegistryProvider"),
    [](Ref &) -> std::shared_ptr<UpdaterRegistry> { return std::make_shared<SystemUpdaterRegistry>(); });

const Provider<std::shared_ptr<DesktopUpdater>> desktopUpdaterProvider(QStringLiteral("desktopUpdaterProvider"), [](Ref &ref) {
    DesktopUpdater::Dependencies deps;
    deps.feedUrl = ref.read(appSettingsProvider).updateFeedUrl();
    const std::optional<AppBuildInfo> build = ref.read(appBuildInfoProvider);
    if (build)
        deps.appVersion = build->appVersion;
    deps.registry = ref.read(updaterRegistryProvider);
    deps.clock = ref.read(wallClockProvider);
    auto updater = std::make_shared<DesktopUpdater>(std::move(deps));
    // A background check holds the updater while its feed request runs: it must end with the container, or its
    // answer (or its failure) arrives in whatever comes after.
    ref.onDispose([updater]() { updater->dispose(); });
    return updater;
});
