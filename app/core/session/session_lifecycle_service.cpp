/*
 * Holds the session state and runs session start, registration advance and session end through the
 * installed runner; with no runner those entry points return at once. setState publishes through
 * the notifier base and then emits transitioned with the replaced state. endSession sets
 * teardownRunning_, awaits the optional hold, runs the runner's teardown, then clears the flag and
 * emits teardownFinished, which awaitTeardown waits on.
 */
#include "app/core/session/session_lifecycle_service.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

SessionLifecycleService::SessionLifecycleService(SessionState initial, QObject *parent)
    : Notifier<SessionState>(std::move(initial), parent)
{
}

SessionLifecycleService::~SessionLifecycleService() = default;

void SessionLifecycleService::setState(SessionState next)
{
    // Read before publishing because the base replaces the state, and transitioned must report the
    // state that was replaced.
    const SessionState previous = state();
    if (!Notifier<SessionState>::setState(std::move(next)))
        return;
    // A copy: a listener may publish again while later listeners still run.
    const SessionState current = state();
    emit transitioned(previous, current);
}

QCoro::Task<void> SessionLifecycleService::startSession(QString userId)
{
    // A copy: the runner stays while the start runs.
    if (std::shared_ptr<SessionRunner> runner = runner_)
        co_await runner->startSession(std::move(userId));
}

QCoro::Task<void> SessionLifecycleService::advanceRegistrationStatus(QString status)
{
    if (std::shared_ptr<SessionRunner> runner = runner_)
        co_await runner->advanceRegistrationStatus(std::move(status));
}

QCoro::Task<void> SessionLifecycleService::awaitTeardown()
{
    if (!teardownRunning_)
        co_return;
    auto finished = qCoro(this, &SessionLifecycleService::teardownFinished);
    co_await std::move(finished);
}

QCoro::Task<void> SessionLifecycleService::endSession(std::optional<SessionEndReason> reason,
                                                     std::function<QCoro::Task<bool>()> hold)
{
    if (teardownRunning_) {
        auto running = awaitTeardown();
        co_await std::move(running);
        co_return;
    }
    std::shared_ptr<SessionRunner> runner = runner_;
    if (!runner)
        co_return;
    // Each suspension below may outlive the service; the QPointer turns null if it is destroyed,
    // and then the flag and signal are left alone.
    const QPointer<SessionLifecycleService> self(this);
    teardownRunning_ = true;
    std::exception_ptr failure;
    try {
        bool accountWent = true;
        if (hold) {
            QCoro::Task<bool> holding = hold();
            accountWent = co_await std::move(holding);
        }
        // A hold that answers false skips the runner's teardown, but the flag is still cleared and
        // teardownFinished still emitted below.
        if (accountWent && self) {
            auto teardown = runner->runTeardown(reason);
            co_await std::move(teardown);
        }
    } catch (...) {
        // Every step guards itself; this only keeps a surprise from leaving the teardown marked as running.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        AppLogger::e(QStringLiteral("SessionLifecycleService: Error ending session"), exceptionText(failure));
    // Cleared before the signal, so a waiter resumed by teardownFinished that calls endSession
    // again starts a new end instead of waiting on one that has finished.
    teardownRunning_ = false;
    emit teardownFinished();
}
