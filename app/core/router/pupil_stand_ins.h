#pragma once

// Private stand-ins for values the pupil sign-in provides, until they land.

#include "app/core/providers/provider_container.h"

extern const Provider<bool> studentPrefersSchoolTabStandInProvider;

#include <optional>

// Whether this computer is a classroom workstation; none when the query failed.
extern const Provider<std::optional<bool>> isClassroomWorkstationStandInProvider;
