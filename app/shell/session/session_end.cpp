/*
 * Ends sessions. endSession lets only one teardown run at a time; a later call waits for the
 * running one. runTeardown keeps a fixed order. It reads the pupil token to revoke, starts
 * clearing it, bumps the epoch and publishes unauthenticated, and clears the shown challenge. It
 * then signs out the personal account or ends the pupil session. After that it disconnects
 * services, clears the monitoring user, wipes storage, invalidates the registration and outgoing
 * challenge, and resets the home tab. After every wait it checks that the service and its
 * container still exist before going on. wipeIfAnotherUser wipes local storage before a start when
 * the database holds any other user.
 */
#include "app/core/session/session_lifecycle_service.h"

#include "app/core/providers/database_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/session_storage_cleaner_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/services/monitoring_service.h"
#include "app/core/session/session_lifecycle_listener.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/global_players/presentation/providers/incoming_challenge_providers.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/home/presentation/providers/navbar_index_provider.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/user.h"

#include <QPointer>

// The end of a session: the fixed teardown order, the identity sign-out and the wipe before another user.

QCoro::Task<void> SessionLifecycleService::endSession(std::optional<SessionEndReason> reason)
{
    // A second end runs no teardown of its own; it returns once the running teardown has been
    // awaited.
    if (teardownRunning_) {
        auto running = awaitTeardown();
        co_await std::move(running);
        co_return;
    }
    const QPointer<SessionLifecycleService> self(this);
    teardownRunning_ = true;
    std::exception_ptr failure;
    try {
        auto teardown = runTeardown(reason);
        co_await std::move(teardown);
    } catch (...) {
        // Every step guards itself; this only keeps a surprise from leaving the teardown marked as running.
        failure = std::current_exception();
    }
    // The service went during the teardown: the flag and the signal go with it.
    if (!self)
        co_return;
    if (failure)
        AppLogger::e(QStringLiteral("SessionLifecycleService: Error ending session"), exceptionText(failure));
    // Cleared after runTeardown returns or throws, so an end that arrives mid-teardown waits
    // instead of starting a second one.
    teardownRunning_ = false;
    emit teardownFinished();
}

QCoro::Task<void> SessionLifecycleService::clearPupilToken()
{
    // No container, or a read that throws, means no token manager, and the clear is skipped
    // quietly.
    std::shared_ptr<TokenManager> tokens;
    try {
        if (container_)
            tokens = container_->read(tokenManagerProvider);
    } catch (...) {
    }
    if (!tokens)
        co_return;
    std::exception_ptr failure;
    try {
        auto clearing = tokens->clearStudentToken();
        co_await std::move(clearing);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed clear is only logged; the teardown goes on.
    if (failure)
        AppLogger::w(QStringLiteral("SessionLifecycleService: could not clear the pupil session: ") + exceptionText(failure));
}

QCoro::Task<void> SessionLifecycleService::runTeardown(std::optional<SessionEndReason> reason)
{
    const QPointer<SessionLifecycleService> self(this);
    const bool wasStudent = state().isStudent;
    std::optional<QString> tokenToRevoke;
    // The token must be read before clearPupilToken starts, or it would already be gone. With
    // tokenRejected nothing is read, and endStudentSession receives none.
    if (reason != SessionEndReason::tokenRejected && container_) {
        try {
            tokenToRevoke = container_->read(tokenManagerProvider)->studentToken();
        } catch (...) {
            tokenToRevoke.reset();
        }
    }
    auto clearing = clearPupilToken(); // runs up to its first wait now
    // Already unauthenticated, or detached: only the token clear runs, with no state change,
    // sign-out or wipe.
    if (state().status == SessionStatus::unauthenticated || !container_) {
        co_await std::move(clearing);
        co_return;
    }
    AppLogger::i(QStringLiteral("SessionLifecycleService: Ending session for user: ") + state().userId.value_or(QString()));
    // The epoch moves before unauthenticated is published, so start steps still waiting that
    // compare the epoch drop their results.
    bumpEpoch();
    // wasStudent was captured above because this new state has isStudent false.
    setState(SessionState{SessionStatus::unauthenticated, std::nullopt, false, reason});
    // The challenge shown to this learner must not wait for the next one (the toast stays through the overlay
    // closer, which closes dialogs only).
    if (container_->exists(incomingChallengeNotifierProvider))
        container_->read(incomingChallengeNotifierProvider)->clearChallenge();
    co_await std::move(clearing);
    if (!self || !container_)
        co_return;

    // A pupil state with no student branch ends neither account here.
    if (!wasStudent) {
        auto signOut = signOutPersonalAccount();
        co_await std::move(signOut);
    } else if (studentBranch_) {
        auto pupilEnd = studentBranch_->endStudentSession(tokenToRevoke, reason);
        co_await std::move(pupilEnd);
    }
    if (!self || !container_)
        co_return;

    std::exception_ptr failure;
    // The outer try catches a missing cleaner or a failed wipe. Either one skips the invalidations
    // and is logged as an error, but the home tab is still reset below.
    try {
        std::exception_ptr disconnectFailure;
        // The first throw here skips the rest of this inner block (for example, a failed
        // disconnect leaves sync listening), but it does not stop the monitoring clear or the
        // wipe.
        try {
            container_->read(vantrelWsServiceProvider)->disconnect();
            container_->read(cloudSyncManagerProvider)->stopListening();
            lifecycleListener_.reset();
            if (studentBranch_)
                studentBranch_->stopBackgroundWork();
        } catch (...) {
            disconnectFailure = std::current_exception();
        }
        if (disconnectFailure)
            AppLogger::w(QStringLiteral("SessionLifecycleService: Non-fatal error disconnecting services: ") + exceptionText(disconnectFailure));

        std::exception_ptr monitoringFailure;
        try {
            auto clear = MonitoringService::instance().clearUser();
            co_await std::move(clear);
        } catch (...) {
            monitoringFailure = std::current_exception();
        }
        if (monitoringFailure)
            AppLogger::w(QStringLiteral("SessionLifecycleService: Non-fatal error clearing monitoring: ") + exceptionText(monitoringFailure));
        if (!self || !container_)
            co_return;

        const auto cleaner = container_->read(sessionStorageCleanerProvider);
        if (!cleaner)
            throw std::runtime_error("no storage cleaner");
        auto wipe = cleaner->wipe();
        co_await std::move(wipe);
        if (!self || !container_)
            co_return;
        // The invalidations come after the wipe, so the rebuilt notifiers start from the wiped
        // storage.
        container_->invalidate(registrationNotifierProvider);
        // The outgoing challenge belongs to the learner who sent it: the next one starts with none.
        container_->invalidate(pendingChallengeNotifierProvider);
        AppLogger::i(QStringLiteral("SessionLifecycleService: System cleared! All local data has been successfully wiped."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !container_)
        co_return;
    if (failure)
        AppLogger::e(QStringLiteral("SessionLifecycleService: Error ending session"), exceptionText(failure));
    // Runs whether the cleanup succeeded or not, so the next session opens on the first tab.
    try {
        container_->read(navbarIndexProvider)->setIndex(0);
    } catch (...) {
        AppLogger::w(QStringLiteral("SessionLifecycleService: could not reset the home tab"));
    }
}

QCoro::Task<void> SessionLifecycleService::signOutPersonalAccount()
{
    if (!container_)
        co_return;
    // Nobody held: nothing to sign out, and a sign-in under way (one that signed the old account out
    // itself) must not be cancelled by this session's end.
    bool held = true;
    try {
        held = container_->read(authRepositoryProvider)->currentUser().has_value();
    } catch (...) {
        held = true; // unknown: sign out to be sure
    }
    if (!held)
        co_return;
    std::exception_ptr error;
    try {
        const auto signOut = container_->read(signOutUseCaseProvider);
        auto call = signOut->execute();
        const VoidResult result = co_await std::move(call);
        Q_UNUSED(result); // a returned failure is only logged by the repository
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        AppLogger::w(QStringLiteral("SessionLifecycleService: Firebase sign-out failed: ") + exceptionText(error));
}

QCoro::Task<void> SessionLifecycleService::wipeIfAnotherUser(QString userId)
{
    // Any stored user whose uid differs from the one starting triggers a full wipe. For example,
    // users {A, B} with A starting gives a wipe; users {A} or an empty table gives none. A missing
    // cleaner throws to the caller.
    const auto database = container_->read(databaseProvider);
    auto read = database->userDao().getAllUsers();
    const std::vector<User> users = co_await std::move(read);
    const bool another = std::any_of(users.begin(), users.end(), [&userId](const User &u) { return u.uid != userId; });
    if (!another || !container_)
        co_return;
    const auto cleaner = container_->read(sessionStorageCleanerProvider);
    if (!cleaner)
        throw std::runtime_error("no storage cleaner");
    auto wipe = cleaner->wipe();
    co_await std::move(wipe);
}
