#pragma once

#include "app/core/providers/provider_container.h"

#include <memory>

class SoloGameController;
class SoloTopicController;

// Auto-dispose: the run lives while a screen listens to it.
extern const Provider<std::shared_ptr<SoloGameController>> soloGameControllerProvider;
extern const Provider<std::shared_ptr<SoloTopicController>> soloTopicControllerProvider;
