#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/global_players/presentation/controllers/global_players_controller.h"
#include "app/features/global_players/presentation/providers/global_players_controller_provider.h"

#include <vector>

// For harnesses that only open the players screen from a hub or a menu: no live service and no list request
// (the list stays loading), the connection reads as disconnected.
inline std::vector<ProviderOverride> idlePlayersScreenOverrides()
{
    return {
        overrideWithValue(wsConnectionStateProvider, AsyncValue<WsConnectionState>::data(WsConnectionState::disconnected)),
        overrideWithValue(globalPlayersControllerProvider,
                          std::make_shared<GlobalPlayersController>(GlobalPlayersController::Dependencies{})),
    };
}
