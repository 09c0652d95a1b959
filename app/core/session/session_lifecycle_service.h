#pragma once

#include "app/core/session/session_state.h"
#include "app/core/utils/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The steps behind the session holder's entry points. The shell's personal session flow is the one runner; a
// holder without one only holds state.
class SessionRunner {
public:
    virtual ~SessionRunner() = default;
    virtual QCoro::Task<void> startSession(QString userId) = 0;
    virtual QCoro::Task<void> advanceRegistrationStatus(QString status) = 0;
    // The end's steps in their fixed order; the holder runs one at a time.
    virtual QCoro::Task<void> runTeardown(std::optional<SessionEndReason> reason) = 0;
    virtual bool hasLifecycleListener() const = 0;
};

// The single owner of the signed-in identity: holds the session state and tells every watcher of each change,
// synchronously (stateChanged, then transitioned with the previous and the new state). Its entry points start,
// move on and end sessions through the runner the shell installs.
class SessionLifecycleService : public Notifier<SessionState> {
    Q_OBJECT
public:
    explicit SessionLifecycleService(SessionState initial = SessionState::unauthenticated(), QObject *parent = nullptr);
    ~SessionLifecycleService() override;

    // Publishes `next` (an equal state publishes nothing). The session flows' transitions go through it; tests
    // publish states with it directly.
    void setState(SessionState next);
    void setRunner(std::shared_ptr<SessionRunner> runner) { runner_ = std::move(runner); }

    // Starts a personal session for the identity account `userId`; completes when the start has settled.
    QCoro::Task<void> startSession(QString userId);
    // "avatarSelection" or "completed"; completes when applied.
    QCoro::Task<void> advanceRegistrationStatus(QString status);
    // Single-flight: while one teardown runs, further calls wait for it (their reason is ignored). The state is
    // already unauthenticated when the call first suspends, unless `hold` is given: a sign-out shown on a card
    // starts the end before the account goes, and the end waits for `hold` (the card's time), which answers
    // whether the account went; false ends nothing. Never fails.
    QCoro::Task<void> endSession(std::optional<SessionEndReason> reason = SessionEndReason::signOut,
                                 std::function<QCoro::Task<bool>()> hold = {});
    // Waits for the session end in flight, if any.
    QCoro::Task<void> awaitTeardown();

    bool isEnding() const { return teardownRunning_; }
    // Whether the session follows the application going to the background and back.
    bool hasLifecycleListener() const { return runner_ && runner_->hasLifecycleListener(); }

signals:
    void transitioned(const SessionState &previous, const SessionState &current);
    void teardownFinished();

private:
    std::shared_ptr<SessionRunner> runner_;
    bool teardownRunning_ = false;
};
