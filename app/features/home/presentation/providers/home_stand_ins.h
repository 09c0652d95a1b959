#pragma once

// What the home reads of the personal and pupil sessions, in one place the tests override. The account
// user is a stand-in (no user) until the greeting reads the account service's user.

#include "app/core/providers/provider_container.h"
#include "app/core/session/auth_user.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The signed-in personal user of the account service; the greeting falls back to it without a users row.
// Stand-in: no user yet.
extern const Provider<AsyncValue<std::optional<AuthUser>>> homeAccountUserProvider;

// The signed-in pupil's display name for the classroom bar (the pupil sessions' own); none for a personal session.
extern const Provider<std::optional<QString>> homePupilNameProvider;

// The pupil's interactive sign-out from `view` (the pupil sessions' flow); true when the pupil was signed out.
using PupilSignOutFlow = std::function<QCoro::Task<bool>(QPointer<QWidget> view, ProviderContainer &container)>;
extern const Provider<PupilSignOutFlow> pupilSignOutFlowProvider;
