#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/services/vantrel_ws_service.h"

#include <memory>

// The container's single live connection service, over a fresh WebSocketClientImpl; disposing it
// disconnects. It is rebuilt when the reachability service changes.
extern const Provider<std::shared_ptr<VantrelWsService>> vantrelWsServiceProvider;
// The service's current state first, then every change; follows the service provider.
extern const Provider<AsyncValue<WsConnectionState>> wsConnectionStateProvider;
// One gate per live connection service, rebuilt (with no handshakes) with the service.
extern const Provider<std::shared_ptr<MatchStartGate>> matchStartGateProvider;
