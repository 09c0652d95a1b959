/*
 * Builds the reachability checker from the API base URL and the endpoints in the settings, and
 * gives it the container's timer factory, so an overridden time source also drives its checks.
 */
#include "app/core/providers/network_info_provider.h"

#include "app/core/network/network_info_impl.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"

const Provider<std::shared_ptr<INetworkInfo>> networkInfoProvider(
    QStringLiteral("networkInfoProvider"), [](Ref &ref) -> std::shared_ptr<INetworkInfo> {
        // The settings are read once and copied, so later changes to them do not rebuild the
        // checker.
        const AppSettings settings = ref.read(appSettingsProvider);
        return std::make_shared<NetworkInfoImpl>(
            onlineCheckUris(ref.read(appConfigProvider).apiBaseUrl, settings.reachabilityEndpoints),
            ref.read(timerFactoryProvider));
    });
