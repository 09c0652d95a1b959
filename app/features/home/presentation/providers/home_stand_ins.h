#pragma once

// What the home reads of the pupil sessions, in one place the tests override.

#include "app/core/providers/provider_container.h"
#include "app/core/session/auth_user.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The signed-in pupil's display name for the classroom bar (the pupil sessions' own); none for a personal session.
extern const Provider<std::optional<QString>> homePupilNameProvider;

// The pupil's interactive sign-out from `view` (the pupil sessions' flow); true when the pupil was signed out.
using PupilSignOutFlow = std::function<QCoro::Task<bool>(QPointer<QWidget> view, ProviderContainer &container)>;
extern const Provider<PupilSignOutFlow> pupilSignOutFlowProvider;
