#pragma once

#include "app/core/providers/provider_container.h"

#include <QString>

#include <optional>

// The signed-in pupil's display name for the classroom header: the local user's name when that user is the
// session's pupil; none for a personal session or while the row is not there.
extern const Provider<std::optional<QString>> labStudentNameProvider;
