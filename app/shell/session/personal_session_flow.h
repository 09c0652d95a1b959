#pragma once

#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/async_value.h"
#include "app/core/services/notification_service.h"
#include "app/platform/preferences_store.h"
#include "app/core/session/auth_user.h"
#include "app/core/session/pending_sign_out.h"
#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/sync/cloud_sync_manager.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/subscription.h"
#include "app/core/utils/wall_clock.h"
#include "app/shell/session/session_live_features.h"
#include "app/shell/session/session_teardown.h"

#include <QDateTime>
#include <QJsonValue>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Personal sessions: follows the personal account's user stream from the start, restores the user found signed
// in (or a held pupil session), starts personal sessions (backend login, local profile, snapshot merge, live
// features) and moves the registration on; a session's end, of either kind, is the teardown's. Every step after a
// wait compares the session epoch of its start and drops its result when it moved.
class PersonalSessionFlow : public QObject, public SessionRunner {
    Q_OBJECT
public:
    struct Dependencies {
        // The holder the flow publishes to and ends through; it outlives the flow.
        SessionLifecycleService *session = nullptr;
        std::shared_ptr<SessionEpoch> epoch;
        // None when the container holds no pupil sessions.
        std::shared_ptr<PupilSessions> pupils;
        // The end of both kinds of session, and the live features of a ready one.
        std::shared_ptr<SessionTeardown> teardown;
        std::shared_ptr<SessionLiveFeatures> live;
        // The confirmed sign-out a closed window left behind: a start finishes it.
        std::shared_ptr<PendingSignOut> pendingSignOut;
        // The personal account: its current user and its user stream; both throw when the account store is not
        // available.
        std::function<std::optional<AuthUser>()> accountUser;
        std::function<Subscription(std::function<void(const AsyncValue<std::optional<AuthUser>> &)>)> followAccount;
        // Taken when needed; they throw when the container holds none.
        std::function<std::shared_ptr<TokenManager>()> tokens;
        std::function<std::shared_ptr<PreferencesStore>()> preferences;
        std::function<std::shared_ptr<AppDatabase>()> database;
        std::function<std::shared_ptr<CloudSyncManager>()> sync;
        std::function<NotificationService *()> notifications;
        std::function<std::shared_ptr<WallClock>()> wallClock;
        // Whether this computer is a classroom workstation, asked again while the read fails.
        std::function<QCoro::Task<bool>()> isClassroomWorkstation;
        // The backend login of the signed-in account.
        std::function<QCoro::Task<Result<QJsonValue>>()> loginToBackend;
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
    bool hasLifecycleListener() const override { return d_.live->hasLifecycleListener(); }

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
    void activateSession(bool startSync = true);
    bool epochMoved(qint64 epoch) const;

    Dependencies d_;
    bool attached_ = false;
    Subscription accountSubscription_;
    // The user stream's last value: outer none while it is still loading.
    std::optional<std::optional<AuthUser>> previousAuth_;
    // The epoch of the personal start under way, if any.
    std::optional<qint64> personalStartEpoch_;
    bool firstPersonalUserHandled_ = false;
};
