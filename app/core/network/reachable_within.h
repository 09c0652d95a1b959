#pragma once

#include "app/core/network/network_info.h"
#include "app/platform/timer_factory.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

// Whether `network` reports the back end reachable within `limit`; no answer in time counts as not reachable.
// A failing check is rethrown.
QCoro::Task<bool> reachableWithin(std::shared_ptr<INetworkInfo> network, std::chrono::milliseconds limit,
                                  std::shared_ptr<TimerFactory> timers);
