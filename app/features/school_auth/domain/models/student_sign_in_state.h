#pragma once

#include "app/core/session/institution_info.h"

#include <QDateTime>
#include <QDebug>

#include <optional>

// The school sign-in form. The PIN is never part of it.
struct StudentSignInState {
    std::optional<InstitutionInfo> school;
    bool schoolLocked = false; // fixed by the classroom-workstation setting
    bool isSubmitting = false;
    std::optional<QString> errorCode;
    std::optional<QDateTime> lockedUntil;
    int openSearchSignal = 0; // raised by one whenever the view must open the school search

    bool operator==(const StudentSignInState &) const = default;
};

QDebug operator<<(QDebug debug, const StudentSignInState &state);
