#pragma once

#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/providers/async_value.h"
#include "app/platform/app_lifecycle.h"
#include "app/core/services/notification_service.h"
#include "app/platform/preferences_store.h"
#include "app/core/session/auth_user.h"
#include "app/core/session/pending_sign_out.h"
#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/session/session_storage_cleaner.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/subscription.h"
#include "app/core/utils/wall_clock.h"

#include <QDateTime>
#include <QJsonValue>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class SessionLifecycleListener;

// Personal sessions: follows the personal account's user stream from the start, restores the user found signed
// in (or a held pupil session), starts personal sessions (backend login, local profile, snapshot merge, live
// features), moves the registration on, and runs a session's end in its fixed order. Every step after a wait
// compares the session epoch of its start and drops its result when it moved.
class PersonalSessionFlow : public QObject, public SessionRunner {
    Q_OBJECT
public:
    struct Dependencies {
        // The holder the flow publishes to and ends through; it outlives the flow.
        SessionLifecycleService *session = nullptr;
        std::shared_ptr<SessionEpoch> epoch;
        // None when the container holds no pupil sessions.
        std::shared_ptr<PupilSessions> pupils;
        // The confirmed sign-out a closed window left behind: a start finishes it.
        std::shared_ptr<PendingSignOut> pendingSignOut;
        // The personal account: its current user, its user stream and its sign-out (a failure is returned). The
        // first two throw when the account store is not available.
        std::function<std::optional<AuthUser>()> accountUser;
        std::function<Subscription(std::function<void(const AsyncValue<std::optional<AuthUser>> &)>)> followAccount;
        std::function<QCoro::Task<VoidResult>()> signOutAccount;
        // Taken when needed; they throw when the container holds none.
        std::function<std::shared_ptr<TokenManager>()> tokens;
        std::function<std::shared_ptr<PreferencesStore>()> preferences;
        std::function<std::shared_ptr<AppDatabase>()> database;
        std::function<std::shared_ptr<CloudSyncManager>()> sync;
        std::function<std::shared_ptr<VantrelWsService>()> socket;
        std::function<NotificationService *()> notifications;
        std::function<std::shared_ptr<AppLifecycle>()> appLifecycle;
        std::function<std::shared_ptr<SessionStorageCleaner>()> storageCleaner;
        std::function<std::shared_ptr<WallClock>()> wallClock;
        // Whether this computer is a classroom workstation, asked again while the read fails.
        std::function<QCoro::Task<bool>()> isClassroomWorkstation;
        // The backend login of the signed-in account.
        std::function<QCoro::Task<Result<QJsonValue>>()> loginToBackend;
        // Right after the state turned unauthenticated: what is shown to the learner who left goes at once.
        std::function<void()> sessionLeft;
        // After the wipe: the registration and the sent challenge start over for the next learner.
        std::function<void()> forgetLearner;
        // Last of every end: the home opens on its first tab.
        std::function<void()> resetHome;
    };

    explicit PersonalSessionFlow(Dependencies dependencies, QObject *parent = nullptr);
    ~PersonalSessionFlow() override;

    // Listens to the personal account's user stream and publishes the state to start in: the user found signed
    // in is restored, else a held pupil session. Returns false, publishing nothing, when the account store is not
    // available.
    bool attach();
    void detach();

    QCoro::Task<void> startSession(QString userId) override;
    QCoro::Task<void> advanceRegistrationStatus(QString status) override;
    QCoro::Task<void> runTeardown(std::optional<SessionEndReason> reason) override;
    bool hasLifecycleListener() const override { return lifecycleListener_ != nullptr; }

    // For the pupil sessions, which share these steps.
    // Wipes the local stores when the users table holds anyone but `userId`.
    QCoro::Task<void> wipeIfAnotherUser(QString userId);
    // The live features of a ready session: the WebSocket (not awaited) and the lifecycle listener.
    void startRealtime();

private:
    const SessionState &state() const { return d_.session->state(); }
    void publish(SessionState next) { d_.session->setState(std::move(next)); }
    std::optional<SessionState> restorePupil();
    void onAuthValue(const AsyncValue<std::optional<AuthUser>> &value);
    bool holdsPupilSession() const;
    bool signOutPending(const QString &userId) const;
    QCoro::Task<void> restoreConsumer(QString userId);
    QCoro::Task<void> backgroundLogin(QString userId, qint64 epoch);
    QCoro::Task<void> syncProfileToLocalDb(QJsonValue reply, QString userId);
    QCoro::Task<void> mergeSnapshot(QJsonValue reply, qint64 epoch);
    QCoro::Task<void> connectSocket();
    void activateSession(bool startSync = true);
    void setupLifecycleListener();
    QCoro::Task<void> clearPupilToken();
    // Every local store of the learner; throws when there is no cleaner.
    QCoro::Task<void> wipeStores();
    // The identity account's sign-out; a failure is logged, never thrown.
    QCoro::Task<void> signOutPersonalAccount();
    bool epochMoved(qint64 epoch) const;

    Dependencies d_;
    bool attached_ = false;
    Subscription accountSubscription_;
    // The user stream's last value: outer none while it is still loading.
    std::optional<std::optional<AuthUser>> previousAuth_;
    // The epoch of the personal start under way, if any.
    std::optional<qint64> personalStartEpoch_;
    bool firstPersonalUserHandled_ = false;
    std::unique_ptr<SessionLifecycleListener> lifecycleListener_;
    std::optional<QDateTime> backgroundedAt_;
};
