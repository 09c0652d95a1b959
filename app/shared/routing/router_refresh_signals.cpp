/*
 * Keeps a mirror of the session and the update-gate flag, and emits each one's change signal only
 * when its stored value actually differs.
 */
#include "app/shared/routing/router_refresh_signals.h"

void RouterRefreshSignals::setSession(const SessionState &state)
{
    if (state == m_session)
        return;
    m_session = state;
    emit sessionChanged();
}

void RouterRefreshSignals::setUpdateRequired(bool required)
{
    if (required == m_updateRequired)
        return;
    m_updateRequired = required;
    emit updateRequiredChanged();
}
