#pragma once

// Private stand-ins for what the personal and pupil sessions provide, until they land.

#include "app/core/providers/provider_container.h"
#include "app/features/auth/domain/models/auth_user.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The signed-in personal user of the account service; the greeting falls back to it without a users row.
extern const Provider<AsyncValue<std::optional<AuthUser>>> homeAccountUserProvider;

// The signed-in pupil's display name for the classroom bar; none for a personal session.
extern const Provider<std::optional<QString>> homePupilNameProvider;

// The pupil's interactive sign-out from `view`; true when the pupil was signed out.
using PupilSignOutFlow = std::function<QCoro::Task<bool>(QPointer<QWidget> view, ProviderContainer &container)>;
extern const Provider<PupilSignOutFlow> pupilSignOutFlowProvider;
