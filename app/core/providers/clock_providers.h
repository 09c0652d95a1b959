#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/app_clock.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <memory>

// Time sources of the container; tests override them with one FakeTime.
extern const Provider<std::shared_ptr<TimerFactory>> timerFactoryProvider;
extern const Provider<std::shared_ptr<WallClock>> wallClockProvider;
// One monotonic clock per container, created when first read.
extern const Provider<std::shared_ptr<AppClock>> appClockProvider;
