#pragma once

#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/data/datasources/classroom_workstation_reader.h"

#include <memory>

// The reader of the machine-wide setting; tests override it with one on a file of their own.
extern const Provider<std::shared_ptr<const ClassroomWorkstationReader>> classroomWorkstationReaderProvider;

// Whether this computer is a classroom workstation; an error when the file cannot be read, so each reader
// applies its own rule.
extern const FutureProvider<bool> isClassroomWorkstationProvider;
