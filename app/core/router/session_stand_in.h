#pragma once

// Private stand-in for the session types until the session lifecycle lands; same names and values.

#include <QString>

#include <optional>

enum class SessionStatus { unauthenticated, authenticating, needsBasicInfo, needsAvatar, needsStudentOnboarding, ready };
enum class SessionEndReason { signOut, tokenRejected, restoreFailed, error, idle, appClosed };

struct SessionState {
    SessionStatus status = SessionStatus::unauthenticated;
    std::optional<QString> userId;
    bool isStudent = false;
    std::optional<SessionEndReason> endReason;
    bool operator==(const SessionState &) const = default;
    static SessionState unauthenticated() { return {}; }
};

#include "app/core/providers/provider_container.h"

#include <QObject>

#include <memory>

// Holder of the session state as the session service will publish it.
class SessionStateSource : public QObject {
    Q_OBJECT
public:
    const SessionState &state() const { return m_state; }
    void set(SessionState state)
    {
        m_state = std::move(state);
        emit stateChanged();
    }
signals:
    void stateChanged();

private:
    SessionState m_state;
};

extern const Provider<std::shared_ptr<SessionStateSource>> sessionStandInProvider;
