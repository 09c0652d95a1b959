#pragma once

#include "app/core/network/network_info.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// One reachability checker per container: "<apiBaseUrl>/health" and the public endpoints of the settings.
extern const Provider<std::shared_ptr<INetworkInfo>> networkInfoProvider;
