#pragma once

#include "app/core/providers/provider_container.h"

#include <memory>

class RaceGameController;

// Auto-dispose: a race lives as long as its screen; disposal stops every timer and listener and sends nothing.
extern const Provider<std::shared_ptr<RaceGameController>> raceGameControllerProvider;
