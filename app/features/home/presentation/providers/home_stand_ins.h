#pragma once

// What the home reads of the pupil sessions, in one place the tests override.

#include "app/core/providers/provider_container.h"
#include "app/core/session/auth_user.h"

#include <optional>

// The signed-in pupil's display name for the classroom bar (the pupil sessions' own); none for a personal session.
extern const Provider<std::optional<QString>> homePupilNameProvider;
