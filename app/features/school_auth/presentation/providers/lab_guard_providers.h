#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/presentation/controllers/lab_session_guard.h"
#include "app/features/school_auth/presentation/controllers/lab_window_close_guard.h"

#include <memory>

// The idle guard, following the workstation setting and the session; never disposed on its own.
extern const Provider<std::shared_ptr<LabSessionGuard>> labSessionGuardProvider;
// The window-close guard, following the desktop flag, the workstation setting and the session.
extern const Provider<std::shared_ptr<LabWindowCloseGuard>> labWindowCloseGuardProvider;
