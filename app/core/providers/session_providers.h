#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/pending_sign_out.h"
#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"

#include <memory>
#include <optional>

// One epoch counter per container, kept for the whole run.
extern const Provider<std::shared_ptr<SessionEpoch>> sessionEpochProvider;
// The session holder with its flows, kept for the whole run. Defined in app/shell/wiring/session_providers.cpp,
// which wires the flows to the features.
extern const Provider<std::shared_ptr<SessionLifecycleService>> sessionLifecycleServiceProvider;
// The pupil sessions of the holder above; none in a container without their collaborators. Defined beside it.
extern const Provider<std::shared_ptr<PupilSessions>> pupilSessionsProvider;
// The present session state; watchers are rebuilt on every change.
extern const Provider<SessionState> sessionStateProvider;
// The session's user id only; watchers are rebuilt when the id changes, not on other state changes.
extern const Provider<std::optional<QString>> sessionUserIdProvider;
// The learner's confirmed sign-out that has not ended yet, kept in the preferences store across starts.
extern const Provider<std::shared_ptr<PendingSignOut>> pendingSignOutProvider;
