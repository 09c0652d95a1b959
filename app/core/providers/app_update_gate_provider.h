#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/app_update_gate.h"

#include <memory>

// The update gate, kept for the whole run; initially lowered.
extern const Provider<std::shared_ptr<AppUpdateGate>> appUpdateGateProvider;
