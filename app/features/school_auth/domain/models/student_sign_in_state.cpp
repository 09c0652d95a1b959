/*
 * Prints the sign-in form state for debugging; the PIN is never part of it, so it cannot leak
 * here.
 */
#include "app/features/school_auth/domain/models/student_sign_in_state.h"

QDebug operator<<(QDebug debug, const StudentSignInState &state)
{
    QDebugStateSaver saver(debug);
    // The lock end is printed in ISO form with milliseconds, and absent values as null.
    debug.noquote().nospace() << "StudentSignInState(school: " << (state.school ? state.school->toString() : QStringLiteral("null"))
                              << ", schoolLocked: " << state.schoolLocked << ", isSubmitting: " << state.isSubmitting
                              << ", errorCode: " << state.errorCode.value_or(QStringLiteral("null"))
                              << ", lockedUntil: " << (state.lockedUntil ? state.lockedUntil->toString(Qt::ISODateWithMs) : QStringLiteral("null"))
                              << ", openSearchSignal: " << state.openSearchSignal << ")";
    return debug;
}
