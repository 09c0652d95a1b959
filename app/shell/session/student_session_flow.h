#pragma once

#include "app/core/managers/token_manager.h"
#include "app/core/network/network_info.h"
#include "app/core/services/app_clock.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/pending_sign_out.h"
#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_state.h"
#include "app/shell/session/session_live_features.h"
#include "app/shell/session/progress_not_saved_question.h"
#include "app/shell/session/session_teardown.h"
#include "app/shell/session/snapshot_retry.h"
#include "app/shell/session/student_progress_upload.h"
#include "app/core/session/student_session_events.h"
#include "app/core/utils/subscription.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/school_auth/domain/repositories/student_auth_repository.h"
#include "app/platform/timer_factory.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Pupil sessions: the preparation of a sign-in, the offline-first start with its routing, the background
// snapshot with its retrier, the unsent-progress count and upload, and the pupil's end steps. Every step
// after a wait compares the session epoch of its start and drops its result when it moved.
class StudentSessionFlow : public QObject, public PupilSessions {
    Q_OBJECT
public:
    struct Dependencies {
        // The session holder's state, its changes and its end.
        std::function<SessionState()> sessionState;
        std::function<void(SessionState)> publishSession;
        // Waits for the session end in flight, if any.
        std::function<QCoro::Task<void>()> awaitTeardown;
        std::function<QCoro::Task<void>(std::optional<SessionEndReason> reason)> endSession;
        // Shared with the personal sessions: the wipe before another user, and the live features of a ready session.
        std::shared_ptr<SessionTeardown> teardown;
        std::shared_ptr<SessionLiveFeatures> live;
        std::shared_ptr<SessionEpoch> epoch;
        // Taken when first needed: the flow is created before anything of a pupil session exists.
        std::function<std::shared_ptr<StudentAuthRepository>()> repository;
        std::shared_ptr<StudentSessionEvents> events;
        std::function<std::shared_ptr<INetworkInfo>()> network;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<AppClock> clock;
        std::shared_ptr<WallClock> wallClock;
        // The identity provider's personal user, and its sign-out (a failure is returned, not thrown).
        std::function<bool()> hasPersonalUser;
        std::function<QCoro::Task<bool>()> signOutPersonal;
        // Lets the sync run for the session of `epoch` once its snapshot is merged.
        std::function<void(qint64 epoch)> markSnapshotMerged;
        std::function<void()> startSyncListening;
        // Completes with the first value of the local users row of the session user.
        std::function<QCoro::Task<void>()> firstLocalUser;
        // The pupil token's keeper: its clearing by the back end or the server.
        std::function<std::shared_ptr<TokenManager>()> tokens;
        // Unsent progress rows: what the next push would carry.
        std::function<QCoro::Task<int>()> countPendingSync;
        std::function<QCoro::Task<void>()> syncNow;
        std::function<QCoro::Task<void>()> resendUnsentAnswers;
        std::function<int()> unsentAnswerCount;
        // The confirmed sign-out a closed window left behind; a start that finds it uploads, counts and ends it.
        std::shared_ptr<PendingSignOut> pendingSignOut;
        // The pupil's own "Progress not saved" question, naming the pupil: true to sign out anyway, false to stay
        // signed in (also when put away), none when nobody answered (the window went).
        std::function<QCoro::Task<std::optional<bool>>(ProgressOwner owner)> askSignOutAnyway;
    };

    static constexpr std::chrono::seconds localUserLimit{2};

    explicit StudentSessionFlow(Dependencies dependencies, QObject *parent = nullptr);
    ~StudentSessionFlow() override;

    QCoro::Task<bool> prepareStudentSignIn() override;
    QCoro::Task<void> startStudentSession(QString userId) override;
    QCoro::Task<int> uploadAndCount(std::function<void(bool uploading)> uploading) override;
    QCoro::Task<int> pendingSyncCount() override;
    void signOutConfirmed() override;
    void signOutWithdrawn() override;
    void registrationCompleted() override;
    QCoro::Task<void> endStudentSession(std::optional<QString> tokenToRevoke, std::optional<SessionEndReason> reason) override;
    void stopBackgroundWork() override { cancelRetry(); }
    void cancelRetry();
    SnapshotRetry *retry() const { return retry_; }
    // The container that built this flow is going: every step still waiting stops before its next read.
    void detach();

private:
    // What a start did with the sign-out the last run confirmed: ended the session (or saw it end), or kept it
    // because the pupil chose to stay, with the snapshot when it was loaded meanwhile.
    struct SignOutFinish {
        bool ended = false;
        std::optional<StudentAccount> snapshot;
    };
    // The snapshot first, so the sync may upload, then the upload and the count; nothing unsent ends the session,
    // anything left is the pupil's to keep or discard. The confirmation stays until one of them happens.
    QCoro::Task<SignOutFinish> finishSignOut(QString userId, qint64 epoch);
    // The pieces of the sign-out's upload and count for this session.
    UnsentProgress unsentProgress() const;
    // Whose session it is, from the loaded account or else the local users row, with the remembered school when it
    // is the pupil's (or nothing says otherwise).
    QCoro::Task<ProgressOwner> progressOwner(QString userId, std::optional<StudentAccount> loaded) const;
    QCoro::Task<void> routeStudent(StudentAccount account, qint64 epoch);
    QCoro::Task<void> onSnapshotMerged(StudentAccount account, qint64 epoch);
    QCoro::Task<void> loadSnapshot(QString userId, qint64 epoch);
    void retrySnapshot(QString userId, qint64 epoch);
    // Whether the start of `epoch` may go on: the flow is attached and no other session took over.
    bool current(qint64 epoch) const { return !*detached_ && d_.epoch->value() == epoch; }

    // From the first pupil start on: a token cleared elsewhere (rejected by the back end or ended by the
    // server) ends the pupil session without revoking it.
    void followTokenClears();
    void tokenCleared();

    Dependencies d_;
    // Shared with the steps in flight, which may outlive the flow.
    std::shared_ptr<bool> detached_ = std::make_shared<bool>(false);
    Subscription tokenClears_;
    QPointer<SnapshotRetry> retry_;
};
