#pragma once

#include "app/core/session/institution_info.h"

#include <optional>

// The installation's classroom-workstation setting as the application reads it at start.
struct ClassroomWorkstationSetting {
    bool isWorkstation = false;
    std::optional<InstitutionInfo> school; // the school the workstation is tied to
    bool isLoading = false;

    bool operator==(const ClassroomWorkstationSetting &) const = default;
};
