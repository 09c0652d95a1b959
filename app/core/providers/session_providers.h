#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"

#include <memory>
#include <optional>

// One epoch counter per container, kept for the whole run.
extern const Provider<std::shared_ptr<SessionEpoch>> sessionEpochProvider;
// The session holder, kept for the whole run.
extern const Provider<std::shared_ptr<SessionLifecycleService>> sessionLifecycleServiceProvider;
// The present session state; watchers are rebuilt on every change.
extern const Provider<SessionState> sessionStateProvider;
// The session's user id only; watchers are rebuilt when the id changes, not on other state changes.
extern const Provider<std::optional<QString>> sessionUserIdProvider;
