#pragma once

#include "app/core/providers/provider_container.h"

#include <memory>

class MathsProgressLocalSource;
class SoloGameController;
class SoloTopicController;

// The stored maths totals; lives while a solo run uses it.
extern const Provider<std::shared_ptr<MathsProgressLocalSource>> mathsProgressLocalSourceProvider;
// Auto-dispose: the run lives while a screen listens to it.
extern const Provider<std::shared_ptr<SoloGameController>> soloGameControllerProvider;
extern const Provider<std::shared_ptr<SoloTopicController>> soloTopicControllerProvider;
