#pragma once

#include "app/core/network/network_info.h"
#include "app/core/providers/provider_container.h"

#include <memory>

// The reachability service of the container. Until the reachability checker is built it yields none, and its
// users simply get no reachability reports.
extern const Provider<std::shared_ptr<INetworkInfo>> networkInfoProvider;
