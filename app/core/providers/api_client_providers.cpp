/*
 * Builds the authenticated and public REST clients through one helper that differs only in the
 * token manager. Each client is disposed when its provider is disposed.
 */
#include "app/core/providers/api_client_providers.h"

#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_update_gate_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/token_manager_provider.h"

namespace {
std::shared_ptr<APIClient> buildClient(Ref &ref, std::shared_ptr<TokenManager> tokens)
{
    // Held weakly, so the client's callback does not keep the gate alive; once the gate is gone,
    // the callback does nothing.
    std::weak_ptr<AppUpdateGate> gate = ref.read(appUpdateGateProvider);
    auto client = std::make_shared<APIClient>(APIClient::Options{
        ref.read(appConfigProvider).apiBaseUrl,
        ref.read(appBuildInfoProvider),
        [gate](std::optional<QString> minVersion) {
            if (auto g = gate.lock())
                g->require(std::move(minVersion));
        },
        std::move(tokens),
        ref.read(timerFactoryProvider),
        ref.read(wallClockProvider),
    });
    ref.onDispose([client]() { client->dispose(); });
    return client;
}
} // namespace

const Provider<std::shared_ptr<APIClient>> apiClientProvider(
    QStringLiteral("apiClientProvider"), [](Ref &ref) { return buildClient(ref, ref.read(tokenManagerProvider)); });

const Provider<std::shared_ptr<APIClient>> publicApiClientProvider(
    QStringLiteral("publicApiClientProvider"), [](Ref &ref) { return buildClient(ref, nullptr); });
