/*
 * Wires the live WebSocket service, its connection-state feed and the match start gate into the
 * provider container. The service is assembled from configuration, reachability, token, lifecycle,
 * timer and clock dependencies, and it disconnects when the provider disposes it. The state
 * provider and the gate both watch the service. When reachability changes and the service is
 * rebuilt, they are rebuilt over the new instance.
 */
#include "app/core/providers/ws_service_providers.h"

#include "app/core/network/web_socket_client_impl.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/token_manager_provider.h"

#include <QRandomGenerator>

const Provider<std::shared_ptr<VantrelWsService>> vantrelWsServiceProvider(
    QStringLiteral("vantrelWsServiceProvider"), [](Ref &ref) -> std::shared_ptr<VantrelWsService> {
        VantrelWsService::Dependencies deps;
        deps.url = ref.read(appConfigProvider).wsBaseUrl;
        deps.client = std::make_shared<WebSocketClientImpl>();
        // Watched, not read: a new reachability service rebuilds this connection service, and with
        // it everything watching this provider.
        deps.networkInfo = ref.watch(networkInfoProvider);
        deps.tokenManager = ref.read(tokenManagerProvider);
        deps.lifecycle = ref.read(appLifecycleProvider);
        deps.timers = ref.read(timerFactoryProvider);
        deps.wallClock = ref.read(wallClockProvider);
        // A random value from 0 to 999 on each call; bounded(1000) excludes the upper bound.
        deps.jitter = [] { return static_cast<int>(QRandomGenerator::global()->bounded(1000)); };
        auto service = std::make_shared<VantrelWsService>(std::move(deps));
        // Disposal disconnects, so a rebuilt service does not leave the old connection running
        // beside the new one.
        ref.onDispose([service]() { service->disconnect(); });
        return service;
    });

const Provider<AsyncValue<WsConnectionState>> wsConnectionStateProvider(
    QStringLiteral("wsConnectionStateProvider"), [](Ref &ref) -> AsyncValue<WsConnectionState> {
        const std::shared_ptr<VantrelWsService> service = ref.watch(vantrelWsServiceProvider);
        // The listener holds only a weak reference, so an event arriving after the provider is
        // gone is dropped instead of touching a dead Ref.
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        auto subscription = std::make_shared<Subscription>(service->connectionStateStream().listen(
            [weak](const WsConnectionState &state) {
                if (auto r = weak.lock())
                    r->setSelf(AsyncValue<WsConnectionState>::data(state));
            }));
        ref.onDispose([subscription]() { subscription->cancel(); });
        // The current state is returned at once, so this value never starts as loading; later
        // changes arrive through setSelf.
        return AsyncValue<WsConnectionState>::data(service->state());
    });

const Provider<std::shared_ptr<MatchStartGate>> matchStartGateProvider(
    QStringLiteral("matchStartGateProvider"), [](Ref &ref) -> std::shared_ptr<MatchStartGate> {
        return std::make_shared<MatchStartGate>(ref.watch(vantrelWsServiceProvider), ref.read(timerFactoryProvider));
    });
