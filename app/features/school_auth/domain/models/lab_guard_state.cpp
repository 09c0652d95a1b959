/*
 * Writes the two classroom guard states to QDebug, printing absent counts as null.
 */
#include "app/features/school_auth/domain/models/lab_guard_state.h"

QDebug operator<<(QDebug debug, const LabGuardState &state)
{
    QDebugStateSaver saver(debug);
    // warningSecondsLeft is converted to text so an absent value can print as null.
    debug.nospace() << "LabGuardState(active: " << state.active << ", warningSecondsLeft: "
                    << (state.warningSecondsLeft ? QString::number(*state.warningSecondsLeft) : QStringLiteral("null"))
                    << ", signingOut: " << state.signingOut << ")";
    return debug;
}

QDebug operator<<(QDebug debug, const LabCloseState &state)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "LabCloseState(intercepting: " << state.intercepting << ", unsavedCount: "
                    << (state.unsavedCount ? QString::number(*state.unsavedCount) : QStringLiteral("null")) << ")";
    return debug;
}
