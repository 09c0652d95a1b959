#pragma once

#include "app/core/providers/session_providers.h"

#include <QObject>

// The two values whose change re-runs the global redirect: a mirror of the session state and whether the
// update gate is raised. Each notifies only when its value really changes.
class RouterRefreshSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const SessionState &session() const { return m_session; }
    bool updateRequired() const { return m_updateRequired; }
    void setSession(const SessionState &state);
    void setUpdateRequired(bool required);

signals:
    void sessionChanged();
    void updateRequiredChanged();

private:
    SessionState m_session = SessionState::unauthenticated();
    bool m_updateRequired = false;
};
