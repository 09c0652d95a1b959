#pragma once

#include "app/core/services/session_state.h"

#include <QObject>

// The single owner of the signed-in identity: holds the session state and tells every watcher of each change,
// synchronously.
class SessionLifecycleService : public QObject {
    Q_OBJECT
public:
    explicit SessionLifecycleService(SessionState initial = SessionState::unauthenticated(), QObject *parent = nullptr);

    const SessionState &state() const { return state_; }
    // Publishes `next` (an equal state publishes nothing). The session code's transitions go through it;
    // tests publish states with it directly.
    void setState(SessionState next);

signals:
    void stateChanged(const SessionState &previous, const SessionState &current);

private:
    SessionState state_;
};
