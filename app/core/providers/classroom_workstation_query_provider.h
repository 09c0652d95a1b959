#pragma once

#include "app/core/providers/provider_container.h"

#include <qcoro/qcorotask.h>

#include <functional>

// Asks whether this computer is a classroom workstation (the installation setting). The session's launch rule
// runs it through retry(); a query that keeps failing counts as an ordinary computer.
using ClassroomWorkstationQuery = std::function<QCoro::Task<bool>()>;

// Answers false until the installation setting's reader exists.
extern const Provider<ClassroomWorkstationQuery> classroomWorkstationQueryProvider;
