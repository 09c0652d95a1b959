#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/stream.h"

#include <QObject>

#include <utility>
#include <variant>

// The signal half of Notifier (a class template cannot declare signals itself).
class NotifierBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Emitted synchronously after every real change of the state; read the new value with state().
    void stateChanged();
};

// The base of a screen's controller: holds one immutable state value and publishes it only when it differs
// (State needs operator==). One-shot effects (navigate, show a snack bar) travel on effects(), a Stream,
// delivered once to each listener on the next event-loop turn; effects nobody listens to are dropped.
// A controller includes no widget header: it speaks to its screen through state and effects only.
template <typename State, typename Effect = std::monostate>
class Notifier : public NotifierBase {
public:
    explicit Notifier(State initial = State{}, QObject *parent = nullptr)
        : NotifierBase(parent), m_state(std::move(initial))
    {
    }

    const State &state() const { return m_state; }
    const Stream<Effect> &effects() const { return m_effects; }

protected:
    // Replaces the state whole; true when it differed and stateChanged was emitted.
    bool setState(State next)
    {
        if (next == m_state)
            return false;
        m_state = std::move(next);
        emit stateChanged();
        return true;
    }
    void emitEffect(Effect effect) { m_effects.add(std::move(effect)); }
    // For coroutines of the controller: check the token after each co_await.
    LivenessToken aliveToken() const { return LivenessToken(this); }

private:
    State m_state;
    Stream<Effect> m_effects;
};
