/*
 * Drives personal sign-in and sign-up. Each public method wraps its injected action and hands it
 * to authenticate, which publishes loading and awaits the action. On failure it publishes the
 * failure; on success it polls the session status until it settles and then returns to idle.
 */
#include "app/features/auth/presentation/controllers/auth_controller.h"

#include "app/platform/timer_factory.h"

AuthController::AuthController(Dependencies dependencies, QObject *parent)
    : Notifier(AsyncValue<std::monostate>::data({}), parent), d_(std::move(dependencies))
{
}

QCoro::Task<void> AuthController::signInWithEmail(QString email, QString password)
{
    // The std::function is copied so the lambda holds its own callable, not a reference into the
    // controller.
    auto signIn = d_.signInWithEmail;
    QCoro::Task<bool> running = authenticate([signIn, email, password]() { return signIn(email, password); });
    co_await std::move(running);
}

QCoro::Task<void> AuthController::signUpWithEmail(QString email, QString password)
{
    auto signUp = d_.signUpWithEmail;
    QCoro::Task<bool> running = authenticate([signUp, email, password]() { return signUp(email, password); });
    co_await std::move(running);
}

QCoro::Task<void> AuthController::signInWithGoogle()
{
    QCoro::Task<bool> running = authenticate(d_.signInWithGoogle);
    co_await std::move(running);
}

QCoro::Task<bool> AuthController::authenticate(Action action)
{
    // Busy is published before anything is awaited, so a second Enter or a click meets a busy controller.
    if (isBusy())
        co_return false;
    setState(AsyncValue<std::monostate>::loading());
    const LivenessToken alive = aliveToken();
    QCoro::Task<VoidResult> running = action();
    const VoidResult result = co_await std::move(running);
    // If the controller died while the action ran, its state is left untouched and only the
    // outcome is reported.
    if (!alive)
        co_return static_cast<bool>(result);
    if (!result) {
        setState(AsyncValue<std::monostate>::error(result.error()));
        co_return false;
    }
    // The account store now reports the user and the session starts; wait for it to settle.
    std::shared_ptr<TimerFactory> timers = d_.timers;
    // At most 100 pauses of 100 ms, about ten seconds, then the controller goes idle whether or
    // not the session settled.
    for (int check = 0; check < maxSessionChecks; ++check) {
        QCoro::Task<void> pause = timers->sleep(sessionCheckInterval);
        co_await std::move(pause);
        if (!alive)
            co_return true;
        const SessionStatus status = d_.sessionStatus();
        if (status != SessionStatus::authenticating && status != SessionStatus::unauthenticated)
            break;
    }
    setState(AsyncValue<std::monostate>::data({}));
    co_return true;
}
