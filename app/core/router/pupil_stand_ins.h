#pragma once

// Private stand-ins for values the pupil sign-in provides, until they land.

#include "app/core/providers/provider_container.h"

extern const Provider<bool> studentPrefersSchoolTabStandInProvider;

