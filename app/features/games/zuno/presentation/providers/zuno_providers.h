#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/games/zuno/presentation/controllers/zuno_controller.h"
#include "app/features/games/zuno/presentation/controllers/zuno_progress_controller.h"

#include <memory>

// One progress controller shared by the section list and the puzzle screen; gone when neither is shown.
extern const Provider<std::shared_ptr<ZunoProgressController>> zunoProgressControllerProvider;
// The puzzle screen's controller; gone with the screen.
extern const Provider<std::shared_ptr<ZunoController>> zunoControllerProvider;
