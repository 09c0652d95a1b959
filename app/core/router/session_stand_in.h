#pragma once

// Stand-in holder of the session state until the router watches the session lifecycle service.

#include "app/core/services/session_state.h"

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
