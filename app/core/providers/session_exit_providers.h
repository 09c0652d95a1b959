#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/session_exit.h"

#include <memory>

// Defined in app/shell/wiring/session_exit_providers.cpp, which wires the exit to the pupil's sign-out and the
// personal account.

// The one way out of a session for every screen.
extern const Provider<std::shared_ptr<SessionExit>> sessionExitProvider;
