#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"

#include <memory>

class NumberNinjaController;

// Auto-dispose: it lives while a solo screen holds it; a later read starts from the initial state.
extern const Provider<std::shared_ptr<NumberNinjaController>> numberNinjaControllerProvider;

// The services a game of the solo screen runs on, from the container.
NumberNinjaGame::Dependencies ninjaGameDependencies(ProviderContainer &container);
