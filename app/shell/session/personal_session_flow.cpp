/*
 * Drives the personal-account side of the session. attach subscribes to the account stream and
 * publishes the opening state: authenticating for a known account user, a restored pupil session,
 * or unauthenticated. onAuthValue then starts, ends or signs out as account users come and go.
 * Each start bumps a shared epoch and rechecks it after every await, throwing EpochMoved to stop
 * once a sign-out, a detach or another start has moved it. Whether the profile-completed
 * preference is set picks between a session that is ready at once with a background login, and a
 * blocking login whose registration status sets the state. Nothing starts unless attach has
 * succeeded, and detach undoes it.
 */
#include "app/shell/session/personal_session_flow.h"

#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/sync/cloud_snapshot_payload.h"
#include "app/core/sync/snapshot_merge.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"

#include <QJsonObject>
#include <QPointer>

namespace {
// Thrown inside a start when the epoch moved during a wait: the start stops without another write.
struct EpochMoved {};

// For example, the user "abc" gives the key "abc_profile_completed", so each account on this
// computer has its own flag.
QString profileCompletedKey(const QString &userId)
{
    return userId + QStringLiteral("_profile_completed");
}

// Gives nullopt when the reply has no "user" object; otherwise the field is read leniently from
// that object.
std::optional<QString> registrationStatusOf(const QJsonValue &reply)
{
    const QJsonValue user = reply.toObject().value(QStringLiteral("user"));
    if (!user.isObject())
        return std::nullopt;
    return json_fields::lenientText(user.toObject(), QStringLiteral("registrationStatus"));
}
} // namespace

// Only stores the collaborators; nothing listens or publishes until attach is called.
PersonalSessionFlow::PersonalSessionFlow(Dependencies dependencies, QObject *parent) : QObject(parent), d_(std::move(dependencies)) {}

PersonalSessionFlow::~PersonalSessionFlow() = default;

// ---- Creation: what the flow listens to and the state it starts in.

bool PersonalSessionFlow::attach()
{
    // attach returns false only when reading the account user or subscribing throws. The flow then
    // stays detached, and every later start or step returns early because attached_ stays false.
    std::optional<AuthUser> current;
    std::exception_ptr unavailable;
    try {
        current = d_.accountUser();
        const QPointer<PersonalSessionFlow> self(this);
        // Guarded by a QPointer, so a value delivered after the flow is destroyed is dropped.
        accountSubscription_ = d_.followAccount([self](const AsyncValue<std::optional<AuthUser>> &value) {
            if (self)
                self->onAuthValue(value);
        });
    } catch (...) {
        unavailable = std::current_exception();
    }
    if (unavailable) {
        // A container without the personal accounts' collaborators (a test of another part) only holds state.
        AppLogger::w(QStringLiteral("PersonalSessionFlow: personal sign-in is not available: ") + exceptionText(unavailable));
        return false;
    }
    // attached_ is set before the collaborators attach and before anything is published, so steps
    // posted below see the flow as attached.
    attached_ = true;
    d_.teardown->attach();
    d_.live->attach();
    if (current) {
        // The stream's first value is this same user; it starts nothing, restoreConsumer handles the user.
        previousAuth_.emplace(current);
        firstPersonalUserHandled_ = true;
        publish(SessionState{SessionStatus::authenticating, current->uid, false, std::nullopt});
        // After the initial state is published, so the first watchers see authenticating before any step.
        postToEventLoop([self = QPointer<PersonalSessionFlow>(this), uid = current->uid]() {
            if (!self)
                return;
            spawnGuarded([self, uid]() -> QCoro::Task<void> {
                if (self)
                    co_await self->restoreConsumer(uid);
            });
        });
        return true;
    }
    // With no account user, a pupil session kept in the tokens is restored next. Only when there
    // is neither does the flow publish unauthenticated.
    if (std::optional<SessionState> pupil = restorePupil()) {
        publish(std::move(*pupil));
        return true;
    }
    publish(SessionState::unauthenticated());
    if (d_.pendingSignOut && d_.pendingSignOut->userId()) {
        // The account went before the window closed, the wipe did not: the end finishes it, and a sign-in waits.
        postToEventLoop([holder = QPointer<SessionLifecycleService>(d_.session)]() {
            spawnGuarded([holder]() -> QCoro::Task<void> {
                if (holder)
                    co_await holder->endSession();
            });
        });
    }
    return true;
}

void PersonalSessionFlow::detach()
{
    // The subscription is cancelled first so no account value arrives halfway through detaching.
    // Clearing attached_ makes epochMoved true for every epoch, so a start still in flight stops
    // at its next check.
    accountSubscription_.cancel();
    if (d_.pupils)
        d_.pupils->stopBackgroundWork();
    d_.live->detach();
    d_.teardown->detach();
    attached_ = false;
}

std::optional<SessionState> PersonalSessionFlow::restorePupil()
{
    if (!d_.pupils)
        return std::nullopt;
    std::optional<QString> userId;
    // A token store that cannot be read counts as having no pupil session.
    try {
        std::shared_ptr<TokenManager> tokens = d_.tokens();
        if (tokens->hasStudentSession())
            userId = tokens->studentUserId();
    } catch (...) {
        userId.reset();
    }
    if (!userId)
        return std::nullopt;
    // After the initial state is published, so the first watchers see authenticating before any step.
    // Weakly: the start must not keep the pupil flow beyond its container.
    postToEventLoop([self = QPointer<PersonalSessionFlow>(this), weakPupils = std::weak_ptr<PupilSessions>(d_.pupils), id = *userId]() {
        const std::shared_ptr<PupilSessions> pupils = weakPupils.lock();
        if (!self || !pupils)
            return;
        QCoro::Task<void> starting = pupils->startStudentSession(id);
        spawnGuarded(std::move(starting));
    });
    // The opening state is authenticating with the pupil marker set, while the pupil start itself
    // runs later from the event loop.
    return SessionState{SessionStatus::authenticating, *userId, true, std::nullopt};
}

bool PersonalSessionFlow::signOutPending(const QString &userId) const
{
    // True only when a sign-out is pending and it names this same user.
    return d_.pendingSignOut && d_.pendingSignOut->userId() == userId;
}

bool PersonalSessionFlow::holdsPupilSession() const
{
    // A detached flow, or a token read that throws, counts as holding no pupil session.
    if (!attached_)
        return false;
    try {
        return d_.tokens()->hasStudentSession();
    } catch (...) {
        return false;
    }
}

void PersonalSessionFlow::onAuthValue(const AsyncValue<std::optional<AuthUser>> &value)
{
    // Loading and error values are ignored and leave previousAuth_ as it was. previousAuth_ stays
    // empty until the first data value, so its outer layer tells "nothing seen yet" from "seen no
    // user".
    if (!value.hasData())
        return;
    const std::optional<AuthUser> next = value.value();
    const bool previousHadUser = previousAuth_.has_value() && previousAuth_->has_value();
    previousAuth_.emplace(next);
    SessionLifecycleService *session = d_.session;
    const QPointer<PersonalSessionFlow> self(this);

    if (!next) {
        // Losing the account user during a pupil session changes nothing. Otherwise the session is
        // ended unless it is already unauthenticated.
        if (state().isStudent)
            return;
        if (state().status != SessionStatus::unauthenticated) {
            AppLogger::i(QStringLiteral("PersonalSessionFlow: Auth is null. Triggering cleanup."));
            const QPointer<SessionLifecycleService> holder(session);
            // A sign-out behind its card has started the end already, held until the card's time is up: this joins it.
            spawnGuarded([holder]() -> QCoro::Task<void> {
                if (holder)
                    co_await holder->endSession();
            });
        }
        return;
    }
    if (previousHadUser)
        return; // one user straight to another starts nothing

    const QString uid = next->uid;
    // firstPersonalUserHandled_ sends only the first account user of this run through the launch
    // rule in restoreConsumer; later users go straight to startSession. When attach already found
    // a user, the flag is set, so any later sign-in from the stream takes startSession.
    if (!state().isStudent && !holdsPupilSession()) {
        AppLogger::i(QStringLiteral("PersonalSessionFlow: Auth valid. Triggering startSession."));
        const bool first = !std::exchange(firstPersonalUserHandled_, true);
        spawnGuarded([self, uid, first]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            if (first)
                co_await self->restoreConsumer(uid);
            else
                co_await self->startSession(uid);
        });
        return;
    }
    // An account user that appears while a pupil session is held is signed out again, and the
    // pupil session is left running.
    AppLogger::w(QStringLiteral("PersonalSessionFlow: Firebase user during a student session; signing it out."));
    spawnGuarded([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->d_.teardown->signOutAccount();
    });
}

// ---- Starts: the launch rule, the start with its backend login, the registration steps and the live features.

bool PersonalSessionFlow::epochMoved(qint64 epoch) const
{
    // True once the flow is detached or the shared epoch differs from the one a start recorded,
    // for example after another start has bumped it.
    return !attached_ || d_.epoch->value() != epoch;
}

// The launch rule: start normally unless a pupil session is held, this computer is a classroom
// workstation, or a sign-out of this same user is pending from the last run. In those cases the
// account is signed out instead.
QCoro::Task<void> PersonalSessionFlow::restoreConsumer(QString userId)
{
    const QPointer<PersonalSessionFlow> self(this);
    if (!attached_)
        co_return;
    const bool pupilHeld = holdsPupilSession();
    const bool pending = signOutPending(userId);
    bool workstation = false;
    if (!pupilHeld && !pending) {
        try {
            auto check = d_.isClassroomWorkstation();
            workstation = co_await std::move(check);
        } catch (...) {
            workstation = false; // a read that keeps failing counts as an ordinary computer
        }
        // Rechecked after the await because the flow may have been destroyed or detached while the
        // workstation check ran.
        if (!self || !self->attached_)
            co_return;
    }
    if (!pupilHeld && !workstation && !pending) {
        co_await startSession(userId);
        co_return;
    }
    if (pending)
        AppLogger::i(QStringLiteral("PersonalSessionFlow: finishing the sign-out the last run confirmed"));
    else
        AppLogger::w(QStringLiteral("PersonalSessionFlow: Firebase user not allowed at launch; signing it out."));
    // Only a pending sign-out passes signOut as the end reason. If nothing is published yet beyond
    // unauthenticated, only the account is signed out; otherwise the whole session is ended.
    const std::optional<SessionEndReason> reason = pending ? std::optional(SessionEndReason::signOut) : std::nullopt;
    if (state().status == SessionStatus::unauthenticated)
        co_await d_.teardown->signOutAccount();
    else
        co_await d_.session->endSession(reason);
}

QCoro::Task<void> PersonalSessionFlow::startSession(QString userId)
{
    const QPointer<PersonalSessionFlow> self(this);
    // Waits for an end already under way, so the new start does not overlap its teardown.
    if (d_.session->isEnding()) {
        AppLogger::i(QStringLiteral("PersonalSessionFlow: Waiting for previous session cleanup..."));
        co_await d_.session->awaitTeardown();
        if (!self)
            co_return;
    }
    if (!attached_)
        co_return;
    // A repeat start for a user who is already ready does nothing.
    if (state().userId == userId && state().status == SessionStatus::ready)
        co_return;
    // Only a start whose session is still current holds the door: once a sign-out has moved the epoch, a stalled
    // start (its login may never answer) must not keep the next sign-in out.
    if (personalStartEpoch_ && !epochMoved(*personalStartEpoch_))
        co_return;
    AppLogger::i(QStringLiteral("PersonalSessionFlow: Starting session for user: ") + userId);
    // A fresh epoch is taken and recorded here; every step below is checked against it.
    const qint64 epoch = d_.epoch->bump();
    personalStartEpoch_ = epoch;
    publish(SessionState{SessionStatus::authenticating, userId, false, std::nullopt});

    std::exception_ptr error;
    try {
        // The steps run in this order: clear any pupil token, wipe local data left by another
        // user, then identify the user to monitoring. Each await is followed by the epoch check.
        auto clearing = d_.teardown->clearPupilToken();
        co_await std::move(clearing);
        if (!self || epochMoved(epoch))
            throw EpochMoved{};
        auto wipe = d_.teardown->wipeIfAnotherUser(userId);
        co_await std::move(wipe);
        if (!self || epochMoved(epoch))
            throw EpochMoved{};
        auto identify = MonitoringService::instance().identifyUser(userId);
        co_await std::move(identify);
        if (!self || epochMoved(epoch))
            throw EpochMoved{};

        const std::shared_ptr<PreferencesStore> prefs = d_.preferences();
        if (prefs->getBool(profileCompletedKey(userId)).value_or(false)) {
            // Registered on this computer: ready at once, the backend login follows in the background.
            publish(SessionState{SessionStatus::ready, userId, false, std::nullopt});
            activateSession(false);
            spawnGuarded([self, userId, epoch]() -> QCoro::Task<void> {
                if (self)
                    co_await self->backgroundLogin(userId, epoch);
            });
        } else {
            // Registration has not completed on this computer, so the flow waits for the backend
            // reply to decide the state.
            auto call = d_.loginToBackend();
            const Result<QJsonValue> result = co_await std::move(call);
            if (!self || epochMoved(epoch))
                throw EpochMoved{};
            // A failed login still lets the learner in as ready and starts sync listening, but
            // activateSession is not called.
            if (!result) {
                AppLogger::w(QStringLiteral("PersonalSessionFlow: Failed to sync backend on startup: ") + result.error().message);
                publish(SessionState{SessionStatus::ready, userId, false, std::nullopt});
                d_.sync()->startListening();
            } else {
                // The status is read from the reply before the profile and snapshot awaits, then
                // used once they are done.
                const std::optional<QString> status = registrationStatusOf(*result);
                auto profile = syncProfileToLocalDb(*result, userId);
                co_await std::move(profile);
                if (!self || epochMoved(epoch))
                    throw EpochMoved{};
                auto merge = mergeSnapshot(*result, epoch);
                co_await std::move(merge);
                if (!self || epochMoved(epoch))
                    throw EpochMoved{};
                // A missing status, or "profile", asks for basic info.
                if (!status || *status == QStringLiteral("profile")) {
                    publish(SessionState{SessionStatus::needsBasicInfo, userId, false, std::nullopt});
                } else if (*status == QStringLiteral("avatarSelection")) {
                    publish(SessionState{SessionStatus::needsAvatar, userId, false, std::nullopt});
                } else if (*status == QStringLiteral("completed")) {
                    // The flag is stored, so the next start for this user takes the immediate path
                    // above.
                    prefs->setBool(profileCompletedKey(userId), true);
                    publish(SessionState{SessionStatus::ready, userId, false, std::nullopt});
                    activateSession(true);
                }
                // Any other status publishes nothing: the session stays authenticating.
            }
        }
    } catch (const EpochMoved &) {
        // A sign-out or another start took over during a wait: nothing more is written or published.
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        AppLogger::e(QStringLiteral("PersonalSessionFlow: Error starting session"), exceptionText(error));
        // Only a start that is still current publishes unauthenticated, so the failure of a start
        // that has been replaced does not overwrite the newer state.
        if (!epochMoved(epoch))
            publish(SessionState::unauthenticated());
    }
    // The door is released only while it still holds this start's epoch; a newer start's record is
    // left in place.
    if (personalStartEpoch_ == epoch)
        personalStartEpoch_.reset();
}

// Runs after a session that was published ready at once. On success it syncs the profile, merges
// the snapshot, connects the socket and then starts sync listening, checking the epoch after each
// await. On failure it still starts sync listening and connects the socket.
QCoro::Task<void> PersonalSessionFlow::backgroundLogin(QString userId, qint64 epoch)
{
    const QPointer<PersonalSessionFlow> self(this);
    auto call = d_.loginToBackend();
    const Result<QJsonValue> result = co_await std::move(call);
    // A reply for a session that has ended (or been replaced) is dropped.
    if (!self || epochMoved(epoch))
        co_return;
    if (!result) {
        AppLogger::w(QStringLiteral("PersonalSessionFlow: Failed to background-sync on startup: ") + result.error().message);
        d_.sync()->startListening();
        auto connect = d_.live->connectSocket();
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
    auto connect = d_.live->connectSocket();
    co_await std::move(connect);
    if (!self || epochMoved(epoch))
        co_return;
    d_.sync()->startListening();
}

QCoro::Task<void> PersonalSessionFlow::syncProfileToLocalDb(QJsonValue reply, QString userId)
{
    const QJsonValue user = reply.toObject().value(QStringLiteral("user"));
    // A reply with no user object writes nothing. A failure while building or writing the row is
    // logged, not thrown.
    if (!user.isObject())
        co_return;
    std::exception_ptr error;
    try {
        const UsersCompanion row = snapshotUserCompanion(userId, user.toObject());
        auto upsert = d_.database()->userDao().upsertUser(row);
        co_await std::move(upsert);
        AppLogger::i(QStringLiteral("PersonalSessionFlow: Synced profile to local DB for ") + userId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        AppLogger::w(QStringLiteral("PersonalSessionFlow: Failed to sync profile to local DB: ") + exceptionText(error)
                     + QStringLiteral("\n"));
}

QCoro::Task<void> PersonalSessionFlow::mergeSnapshot(QJsonValue reply, qint64 epoch)
{
    // The wall-clock time is read once and handed to the payload parser, and the merge gets this
    // start's epoch.
    const QDateTime now = d_.wallClock()->now();
    const CloudSnapshotPayload payload = CloudSnapshotPayload::fromJson(reply.toObject(), now);
    auto merge = d_.sync()->mergeSnapshot(payload, epoch);
    co_await std::move(merge);
}

void PersonalSessionFlow::activateSession(bool startSync)
{
    if (!attached_)
        return;
    // startSync starts the live features and sync together. The immediate ready path only follows
    // the lifecycle, since backgroundLogin connects the socket and starts sync later.
    if (startSync) {
        d_.live->start();
        d_.sync()->startListening();
    } else {
        d_.live->followLifecycle();
    }
    NotificationService *notifications = d_.notifications();
    spawnGuarded([notifications]() -> QCoro::Task<void> {
        std::exception_ptr error;
        try {
            // Topics are subscribed one after another; a throw on the first skips the second, and
            // the whole failure is logged as a warning.
            for (const char *topic : {"result", "vantrel"}) {
                const QString name = QString::fromLatin1(topic);
                auto subscribe = notifications->subscribeToTopic(name);
                co_await std::move(subscribe);
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            AppLogger::w(QStringLiteral("PersonalSessionFlow: Non-fatal error subscribing to topic: ") + exceptionText(error));
    });
}

QCoro::Task<void> PersonalSessionFlow::advanceRegistrationStatus(QString status)
{
    // Does nothing without a user in the state or while detached.
    if (!state().userId || !attached_)
        co_return;
    AppLogger::i(QStringLiteral("PersonalSessionFlow: Advancing registration status to ") + status);
    const QString userId = *state().userId;
    // For a personal account, only "avatarSelection" and "completed" change the state, and any
    // other status is ignored. For a pupil, only "completed" is forwarded to the pupil flow.
    if (!state().isStudent) {
        if (status == QStringLiteral("avatarSelection")) {
            publish(SessionState{SessionStatus::needsAvatar, userId, false, std::nullopt});
        } else if (status == QStringLiteral("completed")) {
            d_.preferences()->setBool(profileCompletedKey(userId), true);
            publish(SessionState{SessionStatus::ready, userId, false, std::nullopt});
            activateSession(true);
        }
        co_return;
    }
    if (status == QStringLiteral("completed") && d_.pupils)
        d_.pupils->registrationCompleted();
}

QCoro::Task<void> PersonalSessionFlow::runTeardown(std::optional<SessionEndReason> reason)
{
    // A copy: the teardown stays while it runs.
    const std::shared_ptr<SessionTeardown> teardown = d_.teardown;
    // The pupil flow is passed as a raw pointer and is null when this container has none.
    co_await teardown->run(reason, d_.pupils.get());
}
