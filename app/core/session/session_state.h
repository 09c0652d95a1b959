#pragma once

#include <QDebug>
#include <QString>

#include <optional>

// Where the session stands; the router picks the screens from it.
enum class SessionStatus {
    unauthenticated,
    authenticating,
    needsBasicInfo,
    needsAvatar,
    needsStudentOnboarding,
    ready,
};

// Why a session ended; carried by the unauthenticated state that the end publishes.
enum class SessionEndReason {
    signOut,
    tokenRejected,
    restoreFailed,
    error,
    idle,
    appClosed,
};

// Enumerations travel as their names (logs, telemetry).
QString sessionStatusName(SessionStatus status);
QString sessionEndReasonName(SessionEndReason reason);

// The signed-in identity as every screen and provider sees it.
struct SessionState {
    SessionStatus status = SessionStatus::unauthenticated;
    // Personal session: the identity provider's user id; pupil session: the pupil's user id.
    std::optional<QString> userId;
    bool isStudent = false;
    // Set only by a session end that was given a reason.
    std::optional<SessionEndReason> endReason;

    // Nobody signed in, no end reason.
    static SessionState unauthenticated() { return SessionState{}; }

    bool operator==(const SessionState &) const = default;
};

QString toString(const SessionState &state);
QDebug operator<<(QDebug debug, const SessionState &state);
