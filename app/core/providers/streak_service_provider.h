#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/services/streak_service.h"

#include <memory>

// The daily-streak service over the container's database and wall clock.
extern const Provider<std::shared_ptr<StreakService>> streakServiceProvider;
