/*
 * Ends a session, personal or pupil, and wipes its local data. run reads the pupil token to revoke
 * and starts clearing the stored token, then bumps the epoch and publishes unauthenticated before
 * any further wait, so watchers and stalled starts stop at once. It then signs the personal
 * account out or ends the pupil session, stops live features and background work, clears
 * monitoring, wipes the stores and resets the home tab, returning after each wait if detached or
 * destroyed. When no session is held, it only finishes a sign-out an earlier run left pending.
 */
#include "app/shell/session/session_teardown.h"

#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/user.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/shell/session/logged_step.h"

#include <QPointer>

#include <algorithm>

SessionTeardown::SessionTeardown(Dependencies dependencies, QObject *parent) : QObject(parent), d_(std::move(dependencies)) {}

SessionState SessionTeardown::state() const
{
    // The service is held weakly; once it is gone the state reads as unauthenticated.
    const std::shared_ptr<SessionLifecycleService> session = d_.session.lock();
    return session ? session->state() : SessionState::unauthenticated();
}

QCoro::Task<void> SessionTeardown::clearPupilToken()
{
    std::shared_ptr<TokenManager> tokens;
    try {
        // Detached, or a throw while reading the token manager, makes this a no-op; a failed clear
        // is only logged.
        if (attached_)
            tokens = d_.tokens();
    } catch (...) {
    }
    if (!tokens)
        co_return;
    QCoro::Task<void> clearing =
        runLoggingFailure([tokens]() { return tokens->clearStudentToken(); }, QStringLiteral("SessionTeardown: could not clear the pupil session: "));
    co_await std::move(clearing);
}

QCoro::Task<void> SessionTeardown::run(std::optional<SessionEndReason> reason, PupilSessions *pupils)
{
    const QPointer<SessionTeardown> self(this);
    const bool wasStudent = state().isStudent;
    std::optional<QString> tokenToRevoke;
    // A token the back end rejected is not revoked; otherwise it is read before the clearing
    // starts so the pupil end can still revoke it.
    if (reason != SessionEndReason::tokenRejected && attached_) {
        try {
            tokenToRevoke = d_.tokens()->studentToken();
        } catch (...) {
            tokenToRevoke.reset();
        }
    }
    auto clearing = clearPupilToken(); // runs up to its first wait now
    if (state().status == SessionStatus::unauthenticated || !attached_) {
        co_await std::move(clearing);
        // A pendingSignOut with a user marks a sign-out an earlier run did not finish; it is
        // cleared only after the wipe step returns.
        if (self && self->attached_ && d_.pendingSignOut && d_.pendingSignOut->userId()) {
            // The end a closed window interrupted after the session had gone: only the wipe is left.
            QCoro::Task<void> wiping = runLoggingFailure([self]() { return self->wipeStores(); },
                                                         QStringLiteral("SessionTeardown: could not finish the last run's sign-out: "));
            co_await std::move(wiping);
            if (self)
                d_.pendingSignOut->clear();
        }
        co_return;
    }
    AppLogger::i(QStringLiteral("SessionTeardown: Ending session for user: ") + state().userId.value_or(QString()));
    // Bumping before publishing makes every start still waiting on the old epoch drop its result.
    d_.epoch->bump();
    if (const std::shared_ptr<SessionLifecycleService> session = d_.session.lock())
        session->setState(SessionState{SessionStatus::unauthenticated, std::nullopt, false, reason});
    d_.sessionLeft();
    co_await std::move(clearing);
    if (!self || !self->attached_)
        co_return;

    // wasStudent was read before publishing, since the new state has isStudent false.
    if (!wasStudent) {
        auto signOut = signOutAccount();
        co_await std::move(signOut);
    } else if (pupils) {
        auto pupilEnd = pupils->endStudentSession(tokenToRevoke, reason);
        co_await std::move(pupilEnd);
    }
    if (!self || !self->attached_)
        co_return;

    std::exception_ptr failure;
    try {
        std::exception_ptr disconnectFailure;
        try {
            // A throw from stop or stopBackgroundWork is logged and the remaining steps still run.
            d_.live->stop();
            if (pupils)
                pupils->stopBackgroundWork();
        } catch (...) {
            disconnectFailure = std::current_exception();
        }
        if (disconnectFailure)
            AppLogger::w(QStringLiteral("SessionTeardown: Non-fatal error disconnecting services: ") + exceptionText(disconnectFailure));

        QCoro::Task<void> unmonitoring = runLoggingFailure([]() { return MonitoringService::instance().clearUser(); },
                                                           QStringLiteral("SessionTeardown: Non-fatal error clearing monitoring: "));
        co_await std::move(unmonitoring);
        if (!self || !self->attached_)
            co_return;

        // A failed wipe skips clearing pendingSignOut and forgetLearner, and is logged below as
        // the end's error.
        QCoro::Task<void> wiping = wipeStores();
        co_await std::move(wiping);
        if (!self || !self->attached_)
            co_return;
        if (d_.pendingSignOut)
            d_.pendingSignOut->clear();
        d_.forgetLearner();
        AppLogger::i(QStringLiteral("SessionTeardown: System cleared! All local data has been successfully wiped."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->attached_)
        co_return;
    if (failure)
        AppLogger::e(QStringLiteral("SessionTeardown: Error ending session"), exceptionText(failure));
    try {
        // The home tab is reset after a failed step too, but not when detached or destroyed.
        d_.resetHome();
    } catch (...) {
        AppLogger::w(QStringLiteral("SessionTeardown: could not reset the home tab"));
    }
}

QCoro::Task<void> SessionTeardown::signOutAccount()
{
    if (!attached_)
        co_return;
    // Nobody held: nothing to sign out, and a sign-in under way (one that signed the old account out
    // itself) must not be cancelled by this session's end.
    bool held = true;
    try {
        // A throw while reading the account counts as held.
        held = d_.accountUser().has_value();
    } catch (...) {
        held = true; // unknown: sign out to be sure
    }
    if (!held)
        co_return;
    std::exception_ptr error;
    try {
        auto call = d_.signOutAccount();
        const VoidResult result = co_await std::move(call);
        Q_UNUSED(result); // a returned failure is only logged by the repository
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        AppLogger::w(QStringLiteral("SessionTeardown: Firebase sign-out failed: ") + exceptionText(error));
}

QCoro::Task<void> SessionTeardown::wipeIfAnotherUser(QString userId)
{
    const QPointer<SessionTeardown> self(this);
    const std::shared_ptr<AppDatabase> database = d_.database();
    auto read = database->userDao().getAllUsers();
    const std::vector<User> users = co_await std::move(read);
    // Any stored user with a different uid triggers a full wipe; an empty table or only this user
    // keeps the data.
    const bool another = std::any_of(users.begin(), users.end(), [&userId](const User &u) { return u.uid != userId; });
    if (!another || !self || !self->attached_)
        co_return;
    QCoro::Task<void> wiping = self->wipeStores();
    co_await std::move(wiping);
}

QCoro::Task<void> SessionTeardown::wipeStores()
{
    const std::shared_ptr<SessionStorageCleaner> cleaner = d_.storageCleaner();
    // A missing cleaner throws, which run reports as the end's error.
    if (!cleaner)
        throw std::runtime_error("no storage cleaner");
    QCoro::Task<void> wipe = cleaner->wipe();
    co_await std::move(wipe);
}
