/*
 * Turns the session enumerations and the session state into fixed names for logs, telemetry and
 * debug output. Each switch names every enumerator, and a value outside them falls through to
 * "unknown". toString builds one line from the four fields and writes "null" for an absent user id
 * or end reason.
 */
#include "app/core/session/session_state.h"

QString sessionStatusName(SessionStatus status)
{
    switch (status) {
    case SessionStatus::unauthenticated: return QStringLiteral("unauthenticated");
    case SessionStatus::authenticating: return QStringLiteral("authenticating");
    case SessionStatus::needsBasicInfo: return QStringLiteral("needsBasicInfo");
    case SessionStatus::needsAvatar: return QStringLiteral("needsAvatar");
    case SessionStatus::needsStudentOnboarding: return QStringLiteral("needsStudentOnboarding");
    case SessionStatus::ready: return QStringLiteral("ready");
    }
    return QStringLiteral("unknown");
}

QString sessionEndReasonName(SessionEndReason reason)
{
    switch (reason) {
    case SessionEndReason::signOut: return QStringLiteral("signOut");
    case SessionEndReason::tokenRejected: return QStringLiteral("tokenRejected");
    case SessionEndReason::restoreFailed: return QStringLiteral("restoreFailed");
    case SessionEndReason::error: return QStringLiteral("error");
    case SessionEndReason::idle: return QStringLiteral("idle");
    case SessionEndReason::appClosed: return QStringLiteral("appClosed");
    }
    return QStringLiteral("unknown");
}

QString toString(const SessionState &state)
{
    // For a ready pupil with user id "u1" and no end reason this gives "SessionState(status:
    // ready, userId: u1, isStudent: true, endReason: null)".
    return QStringLiteral("SessionState(status: %1, userId: %2, isStudent: %3, endReason: %4)")
        .arg(sessionStatusName(state.status), state.userId.value_or(QStringLiteral("null")),
             state.isStudent ? QStringLiteral("true") : QStringLiteral("false"),
             state.endReason ? sessionEndReasonName(*state.endReason) : QStringLiteral("null"));
}

QDebug operator<<(QDebug debug, const SessionState &state)
{
    // The saver restores the stream's quoting and spacing settings when it goes out of scope, so
    // noquote and nospace apply only to this one state.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << toString(state);
    return debug;
}
