/*
 * Connects SessionLifecycleService to StudentSessionFlow, which runs the pupil sessions.
 * installStudentSessions builds the flow with a ServiceStudentHost over the service and a
 * Dependencies set, then listens for pupil token clears. attachStudentSessions finds a stored
 * pupil session at launch, returns an authenticating state for it and posts the pupil start to run
 * after that state is published. The remaining operations forward to the flow, holding it by a
 * local shared pointer, and give a neutral result when pupil sessions are unavailable.
 */
#include "app/core/session/session_lifecycle_service.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/session/student_session_events.h"
#include "app/core/utils/json_fields.h"
#include "app/shell/session/student_session_flow.h"
#include "app/core/sync/cycle_completion.h"
#include "app/core/sync/pending_sync_counter.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"

#include <QPointer>

// The pupil side of the session service: its creation steps and the pupil operations, run by the pupil
// session flow.

namespace {

// The service as the pupil flow sees it.
class ServiceStudentHost final : public StudentSessionHost {
public:
    // Keeps a raw pointer to the service, which holds this host through studentHost_.
    explicit ServiceStudentHost(SessionLifecycleService *service) : service_(service) {}

    const SessionState &sessionState() const override { return service_->state(); }
    void publishSession(SessionState state) override { service_->setState(std::move(state)); }
    QCoro::Task<void> awaitTeardown() override { return service_->awaitTeardown(); }
    QCoro::Task<void> endSession(std::optional<SessionEndReason> reason) override { return service_->endSession(reason); }
    QCoro::Task<void> wipeIfAnotherUser(QString userId) override { return service_->wipeIfAnotherUser(std::move(userId)); }
    void startRealtime() override { service_->startRealtime(); }

private:
    SessionLifecycleService *service_;
};

// Completes with the first value of the local users row that is no longer loading; an error is thrown.
QCoro::Task<void> firstLocalUser(ProviderContainer *container)
{
    using Value = AsyncValue<std::optional<AuthUser>>;
    // Shared so the listener and the waiting coroutine see the same completion and failure.
    auto arrived = std::make_shared<CycleCompletion>();
    auto failure = std::make_shared<std::optional<Failure>>();
    // Loading values are skipped; the first settled value records its failure, or none, and
    // completes the wait.
    auto settle = [arrived, failure](const Value &value) {
        if (value.isLoading())
            return;
        *failure = value.failure();
        arrived->complete();
    };
    // The subscription is shared with the completed handler below, which keeps it alive until the
    // first value arrives.
    auto subscription = std::make_shared<Subscription>(container->listen<Value>(localUserProvider, settle, true));
    // The listener goes with the first value, also when nobody waits any more.
    QObject::connect(arrived.get(), &CycleCompletion::completed, arrived.get(), [subscription]() { subscription->cancel(); });
    // If the wait already completed during listen, the handler was connected too late to fire, so
    // the subscription is cancelled here instead.
    if (arrived->isDone())
        subscription->cancel();
    QCoro::Task<void> waiting = arrived->wait();
    co_await std::move(waiting);
    // A settled value carrying a failure becomes a thrown runtime_error with the failure's
    // message.
    if (*failure)
        throw std::runtime_error(failure->value().message.toStdString());
}

StudentSessionFlow::Dependencies studentSessionDependencies(ProviderContainer &c, StudentSessionHost *host)
{
    // The lambdas keep this raw pointer, so the container must outlive the flow. Values read with
    // c.read are fixed now, while the functions read the container anew on each call.
    ProviderContainer *container = &c;
    StudentSessionFlow::Dependencies d;
    d.host = host;
    d.epoch = c.read(sessionEpochProvider);
    d.repository = [container]() { return container->read(studentAuthRepositoryProvider); };
    d.events = c.read(studentSessionEventsProvider);
    d.network = [container]() { return container->read(networkInfoProvider); };
    d.timers = c.read(timerFactoryProvider);
    d.clock = c.read(appClockProvider);
    d.wallClock = c.read(wallClockProvider);
    d.hasPersonalUser = [container]() { return container->read(authRepositoryProvider)->currentUser().has_value(); };
    d.signOutPersonal = [container]() -> QCoro::Task<bool> {
        std::shared_ptr<SignOutUseCase> useCase = container->read(signOutUseCaseProvider);
        QCoro::Task<VoidResult> signingOut = useCase->execute();
        const VoidResult result = co_await std::move(signingOut);
        // Only whether the sign-out succeeded is passed on, not the failure itself.
        co_return result.has_value();
    };
    d.markSnapshotMerged = [container](qint64 epoch) { container->read(syncSessionGateProvider)->setMergedEpoch(epoch); };
    d.startSyncListening = [container]() { container->read(cloudSyncManagerProvider)->startListening(); };
    d.firstLocalUser = [container]() { return firstLocalUser(container); };
    d.sessionStartedAt = [container]() -> std::optional<QDateTime> {
        try {
            return container->read(tokenManagerProvider)->studentSessionStartedAt();
        } catch (...) {
            return std::nullopt; // unknown: every unsent row with progress counts
        }
    };
    d.countPendingSync = [container](std::optional<QDateTime> since) -> QCoro::Task<int> {
        std::shared_ptr<AppDatabase> database = container->read(databaseProvider);
        PendingSyncCounter counter(*database);
        QCoro::Task<qint64> counting = counter.count(since);
        const qint64 count = co_await std::move(counting);
        // The 64-bit count is passed through clampedInt to fit the int the flow returns.
        co_return json_fields::clampedInt(count);
    };
    d.syncNow = [container]() -> QCoro::Task<void> {
        std::shared_ptr<CloudSyncManager> sync = container->read(cloudSyncManagerProvider);
        QCoro::Task<void> syncing = sync->syncNow();
        co_await std::move(syncing);
    };
    d.resendUnsentAnswers = [container]() -> QCoro::Task<void> {
        std::shared_ptr<QuizV2Controller> quiz = container->read(quizV2ControllerProvider);
        QCoro::Task<void> resending = quiz->resendUnsentAnswers();
        co_await std::move(resending);
    };
    return d;
}

} // namespace

void SessionLifecycleService::installStudentSessions()
{
    std::shared_ptr<TokenManager> tokens;
    std::exception_ptr unavailable;
    try {
        // Any throw while reading the token manager or building the flow leaves pupil sessions
        // unavailable and is logged.
        tokens = container_->read(tokenManagerProvider);
        studentHost_ = std::make_shared<ServiceStudentHost>(this);
        studentSessions_ = std::make_shared<StudentSessionFlow>(studentSessionDependencies(*container_, studentHost_.get()));
    } catch (...) {
        unavailable = std::current_exception();
    }
    if (unavailable) {
        studentSessions_.reset();
        AppLogger::w(QStringLiteral("SessionLifecycleService: pupil sessions are not available: ") + exceptionText(unavailable));
        return;
    }
    // The flow becomes the student branch only when it was built.
    setStudentBranch(studentSessions_);
    // A pupil token the back end rejected or the server ended: the session ends without revoking it. The
    // clearing done by a session end itself arrives after the state is unauthenticated and starts nothing.
    const QPointer<SessionLifecycleService> self(this);
    // The subscription is kept in studentTokenCleared_; the guarded pointer ignores clears after
    // the service is gone.
    studentTokenCleared_ = tokens->studentTokenCleared().listen([self](const std::monostate &) {
        if (self && self->studentSessions_)
            self->studentSessions_->tokenCleared();
    });
}

std::optional<SessionState> SessionLifecycleService::attachStudentSessions()
{
    // nullopt when there is no pupil flow, no container or no stored pupil user.
    if (!studentSessions_ || !container_)
        return std::nullopt;
    std::optional<QString> userId;
    try {
        std::shared_ptr<TokenManager> tokens = container_->read(tokenManagerProvider);
        if (tokens->hasStudentSession())
            userId = tokens->studentUserId();
    } catch (...) {
        // A failing token read counts as no stored pupil session.
        userId.reset();
    }
    if (!userId)
        return std::nullopt;
    // After the initial state is published, so the first watchers see authenticating before any step.
    postToEventLoop([self = QPointer<SessionLifecycleService>(this), id = *userId]() {
        if (!self)
            return;
        spawnGuarded([self, id]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            QCoro::Task<void> starting = self->startStudentSession(id);
            co_await std::move(starting);
        });
    });
    // isStudent is true, so the first published state already belongs to the pupil while the
    // posted start runs.
    return SessionState{SessionStatus::authenticating, *userId, true, std::nullopt};
}

QCoro::Task<bool> SessionLifecycleService::prepareStudentSignIn()
{
    // Without pupil sessions the sign-in may go ahead.
    if (!studentSessions_)
        co_return true;
    // The local shared pointer keeps the flow alive through the await even if studentSessions_ is
    // reset meanwhile.
    std::shared_ptr<StudentSessionFlow> flow = studentSessions_;
    QCoro::Task<bool> preparing = flow->prepareStudentSignIn();
    co_return co_await std::move(preparing);
}

QCoro::Task<void> SessionLifecycleService::startStudentSession(QString userId)
{
    if (!studentSessions_)
        co_return;
    std::shared_ptr<StudentSessionFlow> flow = studentSessions_;
    QCoro::Task<void> starting = flow->startStudentSession(std::move(userId));
    co_await std::move(starting);
}

QCoro::Task<int> SessionLifecycleService::pendingSyncCount()
{
    // Zero pending rows when pupil sessions are unavailable.
    if (!studentSessions_)
        co_return 0;
    std::shared_ptr<StudentSessionFlow> flow = studentSessions_;
    QCoro::Task<int> counting = flow->pendingSyncCount();
    co_return co_await std::move(counting);
}

QCoro::Task<void> SessionLifecycleService::uploadStudentProgress()
{
    if (!studentSessions_)
        co_return;
    std::shared_ptr<StudentSessionFlow> flow = studentSessions_;
    QCoro::Task<void> uploading = flow->uploadStudentProgress();
    co_await std::move(uploading);
}
