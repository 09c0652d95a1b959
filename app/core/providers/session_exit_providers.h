#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/session_exit.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Defined in app/shell/wiring/session_exit_providers.cpp, which wires the exit to the pupil sessions and the
// personal account.

// The one way out of a session for every screen.
extern const Provider<std::shared_ptr<SessionExit>> sessionExitProvider;

// The pupil's interactive sign-out from `view`: confirmation, the saving dialog while unsent progress is
// uploaded, and a second question when something would be lost. True when the pupil was signed out.
using PupilSignOutFlow = std::function<QCoro::Task<bool>(QPointer<QWidget> view, ProviderContainer &container)>;
extern const Provider<PupilSignOutFlow> pupilSignOutFlowProvider;
