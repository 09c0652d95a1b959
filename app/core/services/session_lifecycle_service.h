#pragma once

#include "app/core/services/session_state.h"
#include "app/core/utils/notifier.h"

// The single owner of the signed-in identity: holds the session state and tells every watcher of each change,
// synchronously (stateChanged, then transitioned with the previous and the new state).
class SessionLifecycleService : public Notifier<SessionState> {
    Q_OBJECT
public:
    explicit SessionLifecycleService(SessionState initial = SessionState::unauthenticated(), QObject *parent = nullptr);

    // Publishes `next` (an equal state publishes nothing). The session code's transitions go through it;
    // tests publish states with it directly.
    void setState(SessionState next);

signals:
    void transitioned(const SessionState &previous, const SessionState &current);
};
