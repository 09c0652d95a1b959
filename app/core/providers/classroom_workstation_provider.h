#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/classroom_workstation_setting.h"

// Defined in app/shell/wiring/classroom_workstation_provider.cpp over the installation setting's reader.

// The setting as its readers watch it: loading first, then the file's answer. A file that cannot be read is
// a workstation without a school (guards on, no token kept), never a home computer.
extern const Provider<ClassroomWorkstationSetting> classroomWorkstationProvider;
