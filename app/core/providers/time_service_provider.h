#pragma once

#include "app/core/network/time_service.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// One network-corrected clock per container, over the time server of the settings.
extern const Provider<std::shared_ptr<TimeService>> timeServiceProvider;
