#include "app/core/services/session_lifecycle_service.h"

SessionLifecycleService::SessionLifecycleService(SessionState initial, QObject *parent)
    : QObject(parent), state_(std::move(initial))
{
}

void SessionLifecycleService::setState(SessionState next)
{
    if (next == state_)
        return;
    const SessionState previous = std::exchange(state_, std::move(next));
    // Copies: a listener may publish again while later listeners still run.
    const SessionState current = state_;
    emit stateChanged(previous, current);
}
