/*
 * Attaches the lifecycle service to a provider container. It reads the personal account's current
 * user, subscribes to the account's auth stream and publishes the first state: authenticating with
 * a deferred restore, a held pupil session, or unauthenticated. Later stream values go through
 * onAuthValue, which starts personal sessions, ends them, or signs out a personal account that
 * appears during a pupil session. previousAuth_ and firstPersonalUserHandled_ are shared between
 * attach and onAuthValue, so the user found at attach is not started a second time. detach cancels
 * both subscriptions and drops the container, after which the guarded reads report nothing.
 */
#include "app/core/session/session_lifecycle_service.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/session/session_lifecycle_listener.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/features/auth/presentation/providers/auth_providers.h"

#include <QPointer>

// How the service is created and what it listens to; the starts and the end are in session_start.cpp and
// session_end.cpp.

void SessionLifecycleService::attach(ProviderContainer &container)
{
    container_ = &container;
    std::optional<AuthUser> current;
    std::exception_ptr unavailable;
    // The read and the listen share one try. If the read throws, nothing is subscribed; if the
    // listen throws, the user that was read is discarded. Either way no state is published.
    try {
        current = container.read(authRepositoryProvider)->currentUser();
        authSubscription_ = container.listen<AsyncValue<std::optional<AuthUser>>>(
            authStateChangesProvider, [this](const AsyncValue<std::optional<AuthUser>> &value) { onAuthValue(value); });
    } catch (...) {
        unavailable = std::current_exception();
    }
    if (unavailable) {
        // A container without the personal accounts' collaborators (a test of another part) only holds state.
        AppLogger::w(QStringLiteral("SessionLifecycleService: personal sign-in is not available: ") + exceptionText(unavailable));
        return;
    }

    installStudentSessions();
    if (current) {
        // The stream's first value is this same user; it starts nothing, restoreConsumer handles the user.
        previousAuth_.emplace(current);
        // From now on, a user who appears after a sign-out goes through startSession instead of
        // restoreConsumer.
        firstPersonalUserHandled_ = true;
        setState(SessionState{SessionStatus::authenticating, current->uid, false, std::nullopt});
        // After the initial state is published, so the first watchers see authenticating before any step.
        postToEventLoop([self = QPointer<SessionLifecycleService>(this), uid = current->uid]() {
            if (!self)
                return;
            spawnGuarded([self, uid]() -> QCoro::Task<void> {
                if (self)
                    co_await self->restoreConsumer(uid);
            });
        });
        return;
    }
    // Reached only with nobody signed in to the personal account.
    if (std::optional<SessionState> pupil = attachStudentSessions()) {
        setState(std::move(*pupil));
        return;
    }
    setState(SessionState::unauthenticated());
}

void SessionLifecycleService::detach()
{
    authSubscription_.cancel();
    studentTokenCleared_.cancel();
    if (studentBranch_)
        studentBranch_->stopBackgroundWork();
    lifecycleListener_.reset();
    container_ = nullptr;
}

bool SessionLifecycleService::holdsPupilSession() const
{
    // Before attach, after detach, or when the token manager read throws, the answer is no pupil
    // session. onAuthValue then treats a new user as a personal start.
    if (!container_)
        return false;
    try {
        return container_->read(tokenManagerProvider)->hasStudentSession();
    } catch (...) {
        return false;
    }
}

void SessionLifecycleService::onAuthValue(const AsyncValue<std::optional<AuthUser>> &value)
{
    // Loading and error values are ignored and leave previousAuth_ as it was.
    if (!value.hasData())
        return;
    const std::optional<AuthUser> next = value.value();
    // Computed before previousAuth_ is overwritten. An outer none (nothing seen yet) counts as no
    // user.
    const bool previousHadUser = previousAuth_.has_value() && previousAuth_->has_value();
    previousAuth_.emplace(next);
    const QPointer<SessionLifecycleService> self(this);

    if (!next) {
        // A pupil session does not rest on the personal account, so losing that user leaves it
        // running.
        if (state().isStudent)
            return;
        // Already unauthenticated (for example, the teardown published it before the sign-out
        // reached the stream): nothing to end.
        if (state().status != SessionStatus::unauthenticated) {
            AppLogger::i(QStringLiteral("SessionLifecycleService: Auth is null. Triggering cleanup."));
            spawnGuarded([self]() -> QCoro::Task<void> {
                if (self)
                    co_await self->endSession();
            });
        }
        return;
    }
    if (previousHadUser)
        return; // one user straight to another starts nothing

    const QString uid = next->uid;
    if (!state().isStudent && !holdsPupilSession()) {
        AppLogger::i(QStringLiteral("SessionLifecycleService: Auth valid. Triggering startSession."));
        // std::exchange returns the old flag, so first is true only once. A launch that was signed
        // out restores its first sign-in; a later sign-in after a sign-out runs startSession.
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
    AppLogger::w(QStringLiteral("SessionLifecycleService: Firebase user during a student session; signing it out."));
    spawnGuarded([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->signOutPersonalAccount();
    });
}
