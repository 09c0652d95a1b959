#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/global_players/presentation/controllers/global_players_controller.h"
#include "app/features/global_players/presentation/controllers/online_players_fetch.h"

#include <memory>

// Kept alive: the fetch in flight outlives the controllers rebuilt meanwhile.
extern const Provider<std::shared_ptr<OnlinePlayersFetch>> onlinePlayersFetchProvider;
// Auto-dispose. Rebuilt (a fresh fetch) when the session ends, when the live connection becomes connected, and
// when a player comes online who is not listed.
extern const Provider<std::shared_ptr<GlobalPlayersController>> globalPlayersControllerProvider;
