#include "app/core/session/session_lifecycle_service.h"

#include "app/core/session/session_lifecycle_listener.h"

SessionLifecycleService::SessionLifecycleService(SessionState initial, QObject *parent)
    : Notifier<SessionState>(std::move(initial), parent)
{
}

SessionLifecycleService::~SessionLifecycleService() = default;

void SessionLifecycleService::setState(SessionState next)
{
    const SessionState previous = state();
    if (!Notifier<SessionState>::setState(std::move(next)))
        return;
    // A copy: a listener may publish again while later listeners still run.
    const SessionState current = state();
    emit transitioned(previous, current);
}
