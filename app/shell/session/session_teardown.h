#pragma once

#include "app/core/db/app_database.h"
#include "app/core/managers/token_manager.h"
#include "app/core/session/auth_user.h"
#include "app/core/session/pending_sign_out.h"
#include "app/core/session/pupil_sessions.h"
#include "app/core/session/session_epoch.h"
#include "app/core/session/session_lifecycle_service.h"
#include "app/core/session/session_storage_cleaner.h"
#include "app/core/utils/failure.h"
#include "app/shell/session/session_live_features.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The end of a session, personal or pupil, in its fixed order: the state goes unauthenticated at once, then the
// account's or the pupil's own end, the live features stop, the local stores are wiped and the home starts over.
// Also the pieces the starts share with it: the pupil token's clearing, the identity account's sign-out and the
// wipe before another user.
class SessionTeardown : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // The holder the end publishes to; gone, the end publishes nothing.
        std::weak_ptr<SessionLifecycleService> session;
        std::shared_ptr<SessionEpoch> epoch;
        std::shared_ptr<SessionLiveFeatures> live;
        // The confirmed sign-out a closed window left behind: the end clears it once the stores are wiped.
        std::shared_ptr<PendingSignOut> pendingSignOut;
        // The personal account's current user (throws when the account store is not available) and its sign-out
        // (a failure is returned).
        std::function<std::optional<AuthUser>()> accountUser;
        std::function<QCoro::Task<VoidResult>()> signOutAccount;
        // Taken when needed; they throw when the container holds none.
        std::function<std::shared_ptr<TokenManager>()> tokens;
        std::function<std::shared_ptr<AppDatabase>()> database;
        std::function<std::shared_ptr<SessionStorageCleaner>()> storageCleaner;
        // Right after the state turned unauthenticated: what is shown to the learner who left goes at once.
        std::function<void()> sessionLeft;
        // After the wipe: the registration and the sent challenge start over for the next learner.
        std::function<void()> forgetLearner;
        // Last of every end: the home opens on its first tab.
        std::function<void()> resetHome;
    };

    explicit SessionTeardown(Dependencies dependencies, QObject *parent = nullptr);

    // Until attached (and once detached) the end and the shared pieces do nothing.
    void attach() { attached_ = true; }
    void detach() { attached_ = false; }

    // The end; `pupils` (none when the container holds no pupil sessions) ends a pupil session and stops its
    // background work.
    QCoro::Task<void> run(std::optional<SessionEndReason> reason, PupilSessions *pupils);
    // Clears a held pupil token; a failure is logged.
    QCoro::Task<void> clearPupilToken();
    // The identity account's sign-out when it holds a user; a failure is logged, never thrown.
    QCoro::Task<void> signOutAccount();
    // Wipes the local stores when the users table holds anyone but `userId`.
    QCoro::Task<void> wipeIfAnotherUser(QString userId);

private:
    SessionState state() const;
    // Every local store of the learner; throws when there is no cleaner.
    QCoro::Task<void> wipeStores();

    Dependencies d_;
    bool attached_ = false;
};
