#pragma once

#include "app/core/network/network_info.h"
#include "app/core/providers/provider_container.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/sync/sync_repository.h"
#include "app/core/sync/sync_session_gate.h"

#include <memory>

// Defined in app/shell/wiring/sync_providers.cpp: the sync manager is wired to the quiz feature there.
// The sync endpoints over the authenticated client.
extern const Provider<std::shared_ptr<SyncRepository>> syncRepositoryProvider;
// One gate per container over the session epoch and the token manager.
extern const Provider<std::shared_ptr<SyncSessionGate>> syncSessionGateProvider;
// The sync manager's own reachability checker over the default reachability endpoints of the settings.
extern const Provider<std::shared_ptr<INetworkInfo>> syncNetworkInfoProvider;
// One sync manager per container; it registers no disposal step (the session end stops it).
extern const Provider<std::shared_ptr<CloudSyncManager>> cloudSyncManagerProvider;
