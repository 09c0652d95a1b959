/*
 * Runs the personal (non-pupil) session on SessionLifecycleService: the launch check, the start
 * with its backend login, the registration steps and the live features. Every start bumps the
 * session epoch and compares it again after each await; a moved epoch (a sign-out or another
 * start) makes the start stop without writing any state. A user whose profile is marked completed
 * in preferences becomes ready at once and logs in to the backend in the background; otherwise the
 * login reply decides the registration state. activateSession and startRealtime connect the
 * WebSocket and install the lifecycle listener, which disconnects on background and reconnects on
 * return.
 */
#include "app/core/session/session_lifecycle_service.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/classroom_workstation_query_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/notification_service_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/session/session_lifecycle_listener.h"
#include "app/core/sync/cloud_snapshot_payload.h"
#include "app/core/sync/snapshot_merge.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/retry.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"

#include <QJsonObject>
#include <qcoro/qcorosignal.h>
#include <QPointer>

// The personal session: the launch rule, the start with its backend login, the registration steps and the
// live features while the session is ready.

namespace {
// Thrown inside a start when the epoch moved during a wait: the start stops without another write.
struct EpochMoved {};

// Per-user preferences key for a finished registration, e.g. user "u1" gives
// "u1_profile_completed"; startSession reads it to skip waiting for the login.
QString profileCompletedKey(const QString &userId)
{
    return userId + QStringLiteral("_profile_completed");
}

// Reads reply.user.registrationStatus through json_fields::lenientText; nullopt when the reply has
// no user object.
std::optional<QString> registrationStatusOf(const QJsonValue &reply)
{
    const QJsonValue user = reply.toObject().value(QStringLiteral("user"));
    if (!user.isObject())
        return std::nullopt;
    return json_fields::lenientText(user.toObject(), QStringLiteral("registrationStatus"));
}
} // namespace

qint64 SessionLifecycleService::bumpEpoch()
{
    // Moves the shared epoch and returns the new value; every wait still holding an older value
    // then sees epochMoved.
    return container_->read(sessionEpochProvider)->bump();
}

bool SessionLifecycleService::epochMoved(qint64 epoch) const
{
    // A missing container also counts as moved, so a waiting step stops once the service has lost
    // its container.
    return !container_ || container_->read(sessionEpochProvider)->value() != epoch;
}

QCoro::Task<void> SessionLifecycleService::awaitTeardown()
{
    // With no teardown running it returns at once; otherwise it waits for the next
    // teardownFinished signal.
    if (!teardownRunning_)
        co_return;
    auto finished = qCoro(this, &SessionLifecycleService::teardownFinished);
    co_await std::move(finished);
}

QCoro::Task<void> SessionLifecycleService::restoreConsumer(QString userId)
{
    const QPointer<SessionLifecycleService> self(this);
    if (!container_)
        co_return;
    // A held pupil session or a classroom workstation forbids the personal account at launch; the
    // workstation query is skipped when a pupil is already held.
    const bool pupilHeld = holdsPupilSession();
    bool workstation = false;
    if (!pupilHeld) {
        try {
            const ClassroomWorkstationQuery query = container_->read(classroomWorkstationQueryProvider);
            const std::shared_ptr<TimerFactory> timers = container_->read(timerFactoryProvider);
            // Any throw out of the retried check lands in the catch below and reads as an ordinary
            // computer.
            auto check = retry<bool>(query, timers);
            workstation = co_await std::move(check);
        } catch (...) {
            workstation = false; // a read that keeps failing counts as an ordinary computer
        }
        // The service or its container may be gone after the wait.
        if (!self || !container_)
            co_return;
    }
    if (!pupilHeld && !workstation) {
        co_await startSession(userId);
        co_return;
    }
    AppLogger::w(QStringLiteral("SessionLifecycleService: Firebase user not allowed at launch; signing it out."));
    // With no session yet only the account is signed out; otherwise the session is ended with no
    // reason.
    if (state().status == SessionStatus::unauthenticated)
        co_await signOutPersonalAccount();
    else
        co_await endSession(std::nullopt);
}

QCoro::Task<void> SessionLifecycleService::startSession(QString userId)
{
    const QPointer<SessionLifecycleService> self(this);
    if (teardownRunning_) {
        AppLogger::i(QStringLiteral("SessionLifecycleService: Waiting for previous session cleanup..."));
        co_await awaitTeardown();
        if (!self)
            co_return;
    }
    if (!container_)
        co_return;
    // Starting the same user who is already ready does nothing; a different ready user goes on and
    // is replaced.
    if (state().userId == userId && state().status == SessionStatus::ready)
        co_return;
    // Only a start whose session is still current holds the door: once a sign-out has moved the epoch, a stalled
    // start (its login may never answer) must not keep the next sign-in out.
    if (personalStartEpoch_ && !epochMoved(*personalStartEpoch_))
        co_return;
    AppLogger::i(QStringLiteral("SessionLifecycleService: Starting session for user: ") + userId);
    // The bump makes any earlier start or background login still waiting drop its result;
    // personalStartEpoch_ marks this start as the one in progress.
    const qint64 epoch = bumpEpoch();
    personalStartEpoch_ = epoch;
    setState(SessionState{SessionStatus::authenticating, userId, false, std::nullopt});

    std::exception_ptr error;
    try {
        // Steps in order: drop a pupil token, wipe stores left by another user, tell monitoring;
        // after each wait an epoch check ends the start through EpochMoved.
        auto clearing = clearPupilToken();
        co_await std::move(clearing);
        if (!self || epochMoved(epoch))
            throw EpochMoved{};
        auto wipe = wipeIfAnotherUser(userId);
        co_await std::move(wipe);
        if (!self || epochMoved(epoch))
            throw EpochMoved{};
        auto identify = MonitoringService::instance().identifyUser(userId);
        co_await std::move(identify);
        if (!self || epochMoved(epoch))
            throw EpochMoved{};

        const std::shared_ptr<PreferencesStore> prefs = container_->read(sharedPreferencesProvider);
        // A missing key reads as false, so a first sign-in on this computer takes the login path.
        if (prefs->getBool(profileCompletedKey(userId)).value_or(false)) {
            // Registered on this computer: ready at once, the backend login follows in the background.
            setState(SessionState{SessionStatus::ready, userId, false, std::nullopt});
            // false: the socket and sync listening start later from backgroundLogin, after its
            // reply is merged.
            activateSession(false);
            spawnGuarded([self, userId, epoch]() -> QCoro::Task<void> {
                if (self)
                    co_await self->backgroundLogin(userId, epoch);
            });
        } else {
            const auto login = container_->read(loginToBackendUseCaseProvider);
            auto call = login->execute(LoginPayload{});
            const Result<QJsonValue> result = co_await std::move(call);
            if (!self || epochMoved(epoch))
                throw EpochMoved{};
            // A failed login still makes the session ready and starts sync listening, but without
            // activateSession no socket, listener or topic subscription is set up here.
            if (!result) {
                AppLogger::w(QStringLiteral("SessionLifecycleService: Failed to sync backend on startup: ") + result.error().message);
                setState(SessionState{SessionStatus::ready, userId, false, std::nullopt});
                container_->read(cloudSyncManagerProvider)->startListening();
            } else {
                // The status is read first but decides the state only after the profile and the
                // snapshot are written.
                const std::optional<QString> status = registrationStatusOf(*result);
                auto profile = syncProfileToLocalDb(*result, userId);
                co_await std::move(profile);
                if (!self || epochMoved(epoch))
                    throw EpochMoved{};
                auto merge = mergeSnapshot(*result, epoch);
                co_await std::move(merge);
                if (!self || epochMoved(epoch))
                    throw EpochMoved{};
                // A missing status or "profile" asks for basic info, "avatarSelection" asks for an
                // avatar, and only "completed" stores the preference flag and activates with
                // socket and sync.
                if (!status || *status == QStringLiteral("profile")) {
                    setState(SessionState{SessionStatus::needsBasicInfo, userId, false, std::nullopt});
                } else if (*status == QStringLiteral("avatarSelection")) {
                    setState(SessionState{SessionStatus::needsAvatar, userId, false, std::nullopt});
                } else if (*status == QStringLiteral("completed")) {
                    prefs->setBool(profileCompletedKey(userId), true);
                    setState(SessionState{SessionStatus::ready, userId, false, std::nullopt});
                    activateSession(true);
                }
                // Any other status publishes nothing: the session stays authenticating.
            }
        }
    } catch (const EpochMoved &) {
        // A sign-out or another start took over during a wait: nothing more is written or published.
    } catch (...) {
        // Any other failure is kept and logged after the try.
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        AppLogger::e(QStringLiteral("SessionLifecycleService: Error starting session"), exceptionText(error));
        // Only a start that is still current resets the state, so a stale start that fails cannot
        // unpublish a newer session.
        if (!epochMoved(epoch))
            setState(SessionState::unauthenticated());
    }
    // The door is cleared only while it still holds this start's epoch.
    if (personalStartEpoch_ == epoch)
        personalStartEpoch_.reset();
}

// Runs once the session is already ready: login, profile write, snapshot merge, socket, listening.
// No session state is set here, so the reply's registration status is not used.
QCoro::Task<void> SessionLifecycleService::backgroundLogin(QString userId, qint64 epoch)
{
    const QPointer<SessionLifecycleService> self(this);
    const auto login = container_->read(loginToBackendUseCaseProvider);
    auto call = login->execute(LoginPayload{});
    const Result<QJsonValue> result = co_await std::move(call);
    // A reply for a session that has ended (or been replaced) is dropped.
    if (!self || epochMoved(epoch))
        co_return;
    // On a failed login nothing is merged; listening starts and the socket connects anyway.
    if (!result) {
        AppLogger::w(QStringLiteral("SessionLifecycleService: Failed to background-sync on startup: ") + result.error().message);
        container_->read(cloudSyncManagerProvider)->startListening();
        auto connect = connectSocket();
        co_await std::move(connect);
        co_return;
    }
    auto profile = syncProfileToLocalDb(*result, userId);
    co_await std::move(profile);
    if (!self || epochMoved(epoch))
        co_return;
    auto merge = mergeSnapshot(*result, epoch);
    co_await std::move(merge);
    if (!self || epochMoved(epoch))
        co_return;
    // The socket is awaited before listening starts, unlike activateSession, which spawns the
    // connect and starts listening without waiting.
    auto connect = connectSocket();
    co_await std::move(connect);
    if (!self || epochMoved(epoch))
        co_return;
    container_->read(cloudSyncManagerProvider)->startListening();
}

QCoro::Task<void> SessionLifecycleService::syncProfileToLocalDb(QJsonValue reply, QString userId)
{
    const QJsonValue user = reply.toObject().value(QStringLiteral("user"));
    // A reply without a user object writes nothing; a failed upsert is only logged and the caller
    // goes on.
    if (!user.isObject())
        co_return;
    std::exception_ptr error;
    try {
        const UsersCompanion row = snapshotUserCompanion(userId, user.toObject());
        auto upsert = container_->read(databaseProvider)->userDao().upsertUser(row);
        co_await std::move(upsert);
        AppLogger::i(QStringLiteral("SessionLifecycleService: Synced profile to local DB for ") + userId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        AppLogger::w(QStringLiteral("SessionLifecycleService: Failed to sync profile to local DB: ") + exceptionText(error)
                     + QStringLiteral("\n"));
}

QCoro::Task<void> SessionLifecycleService::mergeSnapshot(QJsonValue reply, qint64 epoch)
{
    const QDateTime now = container_->read(wallClockProvider)->now();
    // The payload is built against the wall clock's now and merged along with the caller's epoch.
    const CloudSnapshotPayload payload = CloudSnapshotPayload::fromJson(reply.toObject(), now);
    auto merge = container_->read(cloudSyncManagerProvider)->mergeSnapshot(payload, epoch);
    co_await std::move(merge);
}

QCoro::Task<void> SessionLifecycleService::connectSocket()
{
    // Failures, including a throw while reading the provider, are logged and not rethrown, so
    // spawned callers see no exception.
    std::exception_ptr error;
    try {
        const auto ws = container_->read(vantrelWsServiceProvider);
        auto connect = ws->connect();
        co_await std::move(connect);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        AppLogger::w(QStringLiteral("SessionLifecycleService: WebSocket connection failed: ") + exceptionText(error));
}

void SessionLifecycleService::activateSession(bool startSync)
{
    if (!container_)
        return;
    const QPointer<SessionLifecycleService> self(this);
    // With startSync false the socket and listening are left to backgroundLogin; the lifecycle
    // listener and topic subscriptions are set up either way.
    if (startSync) {
        spawnGuarded([self]() -> QCoro::Task<void> {
            if (self)
                co_await self->connectSocket();
        });
        container_->read(cloudSyncManagerProvider)->startListening();
    }
    setupLifecycleListener();
    NotificationService *notifications = container_->read(notificationServiceProvider);
    spawnGuarded([notifications]() -> QCoro::Task<void> {
        std::exception_ptr error;
        try {
            // Topics are subscribed one after another; the first failure skips the rest and is
            // logged once.
            for (const char *topic : {"result", "vantrel"}) {
                const QString name = QString::fromLatin1(topic);
                auto subscribe = notifications->subscribeToTopic(name);
                co_await std::move(subscribe);
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            AppLogger::w(QStringLiteral("SessionLifecycleService: Non-fatal error subscribing to topic: ") + exceptionText(error));
    });
}

// Connects the socket and installs the lifecycle listener, with no sync listening and no topic
// subscriptions.
void SessionLifecycleService::startRealtime()
{
    const QPointer<SessionLifecycleService> self(this);
    spawnGuarded([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->connectSocket();
    });
    setupLifecycleListener();
}

void SessionLifecycleService::setupLifecycleListener()
{
    // The old listener is dropped first so a repeated call never leaves two listeners running.
    lifecycleListener_.reset();
    if (!container_)
        return;
    const QPointer<SessionLifecycleService> self(this);
    const auto clock = container_->read(wallClockProvider);
    lifecycleListener_ = std::make_unique<SessionLifecycleListener>(
        container_->read(appLifecycleProvider),
        [self, clock]() {
            if (!self || !self->container_)
                return;
            self->backgroundedAt_ = clock->now();
            AppLogger::i(QStringLiteral("App went to background. Disconnecting WebSocket instantly to trigger grace period..."));
            self->container_->read(vantrelWsServiceProvider)->disconnect();
        },
        [self, clock]() {
            if (!self || !self->container_ || !self->backgroundedAt_)
                return;
            // Truncated minutes: 4 min 59 s counts as 4 and skips the full sync, while 5 min
            // counts as 5 and triggers it.
            const qint64 minutes = self->backgroundedAt_->secsTo(clock->now()) / 60;
            if (minutes > 4) {
                AppLogger::i(QStringLiteral("App returned from background after 5+ minutes. Triggering full background sync..."));
                const auto sync = self->container_->read(cloudSyncManagerProvider);
                spawnGuarded([sync]() -> QCoro::Task<void> { co_await sync->triggerSync(); });
            }
            // The stamp is cleared, so a second foreground event without a background in between
            // does nothing.
            self->backgroundedAt_.reset();
            spawnGuarded([self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->connectSocket();
            });
        });
}

QCoro::Task<void> SessionLifecycleService::advanceRegistrationStatus(QString status)
{
    // Without a user in the state or a container nothing happens.
    if (!state().userId || !container_)
        co_return;
    AppLogger::i(QStringLiteral("SessionLifecycleService: Advancing registration status to ") + status);
    const QString userId = *state().userId;
    // A personal account moves to needsAvatar or ready here and ignores other statuses; for a
    // pupil only "completed" is passed on to the student branch.
    if (!state().isStudent) {
        if (status == QStringLiteral("avatarSelection")) {
            setState(SessionState{SessionStatus::needsAvatar, userId, false, std::nullopt});
        } else if (status == QStringLiteral("completed")) {
            container_->read(sharedPreferencesProvider)->setBool(profileCompletedKey(userId), true);
            setState(SessionState{SessionStatus::ready, userId, false, std::nullopt});
            activateSession(true);
        }
        co_return;
    }
    if (status == QStringLiteral("completed") && studentBranch_)
        studentBranch_->registrationCompleted();
}
