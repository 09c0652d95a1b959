#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/session/session_state.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/subscription.h"
#include "app/core/session/auth_user.h"

#include <QDateTime>
#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ProviderContainer;
class SessionLifecycleListener;
class StudentSessionFlow;
class StudentSessionHost;

// What a pupil session adds to the session service at the points the service cannot decide alone. The pupil
// sessions install one with setStudentBranch(); without one the service runs personal sessions only.
class StudentSessionBranch {
public:
    virtual ~StudentSessionBranch() = default;
    // "completed" reached during a pupil session: ready, with the pupil's live features.
    virtual void registrationCompleted() = 0;
    // The pupil half of a session end, after the token was cleared: the revocation of `tokenToRevoke` (none
    // when the token was rejected) and the end event, counted before the wipe.
    virtual QCoro::Task<void> endStudentSession(std::optional<QString> tokenToRevoke,
                                                std::optional<SessionEndReason> reason) = 0;
    // Stops the pupil's background work (the snapshot retrier) while the live features stop.
    virtual void stopBackgroundWork() = 0;
};

// The state holder is defined beside this header; the session start, end and pupil parts are defined in
// app/shell/session/ (session_start, session_end, session_creation, session_student), which know the features.
// The single owner of the signed-in identity: holds the session state and tells every watcher of each change,
// synchronously (stateChanged, then transitioned with the previous and the new state). Attached to its
// container it also runs the sessions: it follows the personal account's user stream, starts personal
// sessions (backend login, local profile, snapshot merge, live features), moves the registration on, and
// ends sessions in their fixed order.
class SessionLifecycleService : public Notifier<SessionState> {
    Q_OBJECT
public:
    explicit SessionLifecycleService(SessionState initial = SessionState::unauthenticated(), QObject *parent = nullptr);
    ~SessionLifecycleService() override;

    // Publishes `next` (an equal state publishes nothing). The session code's transitions go through it;
    // tests publish states with it directly.
    void setState(SessionState next);

    // Creation: listens to the personal account's user stream and restores the user found signed in. Run once
    // by the provider that builds the service; detach() when the container lets it go.
    void attach(ProviderContainer &container);
    void detach();
    void setStudentBranch(std::shared_ptr<StudentSessionBranch> branch) { studentBranch_ = std::move(branch); }

    // Starts a personal session for the identity account `userId`; completes when the start has settled.
    QCoro::Task<void> startSession(QString userId);
    // "avatarSelection" or "completed"; completes when applied.
    QCoro::Task<void> advanceRegistrationStatus(QString status);
    // Single-flight: while one teardown runs, further calls wait for it (their reason is ignored). The state is
    // already unauthenticated when the call first suspends. Never fails.
    QCoro::Task<void> endSession(std::optional<SessionEndReason> reason = SessionEndReason::signOut);

    // For the pupil sessions, which share these steps.
    // Waits for the session end in flight, if any.
    QCoro::Task<void> awaitTeardown();
    // Wipes the local stores when the users table holds anyone but `userId`.
    QCoro::Task<void> wipeIfAnotherUser(QString userId);
    // The live features of a ready session: the WebSocket (not awaited) and the lifecycle listener.
    void startRealtime();
    // The identity account's sign-out; a failure is logged, never thrown.
    QCoro::Task<void> signOutPersonalAccount();

    // Pupil sessions, run by the pupil session flow that creation installs as the student branch. Without it
    // (a container without the pupil's collaborators) they do nothing.
    // Waits for the teardown in flight and signs out a leftover personal account; true when a pupil sign-in
    // may go on.
    QCoro::Task<bool> prepareStudentSignIn();
    // Starts or restores the pupil `userId`; completes when the pupil is routed or the start has failed.
    QCoro::Task<void> startStudentSession(QString userId);
    // Progress rows changed since the pupil session started that are not uploaded yet.
    QCoro::Task<int> pendingSyncCount();
    // The sync and the resend of unsent competition answers together, waited for at most 5 s; never fails.
    QCoro::Task<void> uploadStudentProgress();

    bool isEnding() const { return teardownRunning_; }
    // Whether the session follows the application going to the background and back.
    bool hasLifecycleListener() const { return lifecycleListener_ != nullptr; }

signals:
    void transitioned(const SessionState &previous, const SessionState &current);
    void teardownFinished();

private:
    // Creation steps of the pupil sessions: the flow and the token-cleared listener (installed first, whoever
    // is signed in), then the state to start in when a pupil session was restored.
    void installStudentSessions();
    std::optional<SessionState> attachStudentSessions();
    void onAuthValue(const AsyncValue<std::optional<AuthUser>> &value);
    bool holdsPupilSession() const;
    QCoro::Task<void> restoreConsumer(QString userId);
    QCoro::Task<void> backgroundLogin(QString userId, qint64 epoch);
    QCoro::Task<void> syncProfileToLocalDb(QJsonValue reply, QString userId);
    QCoro::Task<void> mergeSnapshot(QJsonValue reply, qint64 epoch);
    QCoro::Task<void> connectSocket();
    void activateSession(bool startSync = true);
    void setupLifecycleListener();
    QCoro::Task<void> runTeardown(std::optional<SessionEndReason> reason);
    QCoro::Task<void> clearPupilToken();
    bool epochMoved(qint64 epoch) const;
    qint64 bumpEpoch();

    ProviderContainer *container_ = nullptr;
    std::shared_ptr<StudentSessionBranch> studentBranch_;
    std::shared_ptr<StudentSessionHost> studentHost_;
    std::shared_ptr<StudentSessionFlow> studentSessions_;
    Subscription studentTokenCleared_;
    Subscription authSubscription_;
    // The user stream's last value: outer none while it is still loading.
    std::optional<std::optional<AuthUser>> previousAuth_;
    bool teardownRunning_ = false;
    // The epoch of the personal start under way, if any.
    std::optional<qint64> personalStartEpoch_;
    bool firstPersonalUserHandled_ = false;
    std::unique_ptr<SessionLifecycleListener> lifecycleListener_;
    std::optional<QDateTime> backgroundedAt_;
};
