#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/session/session_state.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <variant>

class TimerFactory;

// Signs a personal learner in or up. Idle, busy while a sign-in runs (the screens then take no input), or
// the failure's message. It never navigates: after a success it waits for the session to settle and the
// router follows the session.
class AuthController : public Notifier<AsyncValue<std::monostate>> {
public:
    using Action = std::function<QCoro::Task<VoidResult>()>;
    struct Dependencies {
        std::function<QCoro::Task<VoidResult>(QString email, QString password)> signInWithEmail;
        std::function<QCoro::Task<VoidResult>(QString email, QString password)> signUpWithEmail;
        std::function<QCoro::Task<VoidResult>()> signInWithGoogle;
        std::function<SessionStatus()> sessionStatus;
        std::shared_ptr<TimerFactory> timers;
    };

    static constexpr int maxSessionChecks = 100;
    static constexpr std::chrono::milliseconds sessionCheckInterval{100};

    explicit AuthController(Dependencies dependencies, QObject *parent = nullptr);

    bool isBusy() const { return state().isLoading(); }
    QCoro::Task<void> signInWithEmail(QString email, QString password);
    QCoro::Task<void> signUpWithEmail(QString email, QString password);
    QCoro::Task<void> signInWithGoogle();
    // Runs `action`; on success waits until the session has left authenticating and unauthenticated (at most
    // 100 checks, 100 ms apart). True on success, also when the wait ran out. A second call while one runs
    // does nothing and answers false.
    QCoro::Task<bool> authenticate(Action action);

private:
    Dependencies d_;
};
