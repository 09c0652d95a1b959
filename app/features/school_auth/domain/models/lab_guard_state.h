#pragma once

#include <QDebug>

#include <optional>

// The classroom idle guard: counting, warning (seconds left shown), signing out.
struct LabGuardState {
    bool active = false;
    std::optional<int> warningSecondsLeft;
    bool signingOut = false;

    bool operator==(const LabGuardState &) const = default;
};

// The classroom window-close guard: intercepting closes, and the unsaved count of the last intercepted close
// that left something unsaved.
struct LabCloseState {
    bool intercepting = false;
    std::optional<int> unsavedCount;

    bool operator==(const LabCloseState &) const = default;
};

QDebug operator<<(QDebug debug, const LabGuardState &state);
QDebug operator<<(QDebug debug, const LabCloseState &state);
