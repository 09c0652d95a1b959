#pragma once

#include "app/core/providers/provider_container.h"

#include <memory>

class SoloGameController;
class SoloRunServices;
class SoloTopicController;

// The level read and the end-of-run play record and sync request of solo practice.
extern const Provider<std::shared_ptr<SoloRunServices>> soloRunServicesProvider;
// Auto-dispose: the run lives while a screen listens to it.
extern const Provider<std::shared_ptr<SoloGameController>> soloGameControllerProvider;
extern const Provider<std::shared_ptr<SoloTopicController>> soloTopicControllerProvider;
