/*
 * Builds one SessionFlows bundle per container: the SessionLifecycleService holder, the shared
 * live features and teardown, then the pupil and personal flows that take them, with the personal
 * flow as the holder's runner. Two public providers expose the holder and the pupil flow from that
 * bundle. Collaborators that must be current when used are lambdas over a ContainerLink; values
 * such as the epoch, timers, clocks and pending sign-out are read once at construction. When the
 * personal flow cannot attach, the bundle keeps only the holder, live features and teardown, and
 * no pupil flow.
 */
#include "app/core/providers/session_providers.h"

#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/container_link.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/notification_service_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_storage_cleaner_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/core/sync/cycle_completion.h"
#include "app/core/sync/pending_sync_counter.h"
#include "app/core/utils/json_fields.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/global_players/presentation/providers/incoming_challenge_providers.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/features/home/presentation/providers/navbar_index_provider.h"
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/session/personal_session_flow.h"
#include "app/shell/session/progress_not_saved_question.h"

#include <qcoro/qcorosignal.h>
#include "app/shell/session/session_live_features.h"
#include "app/shell/session/session_teardown.h"
#include "app/shell/session/student_session_flow.h"

// The session holder and its flows, wired once per container: this is where the container is read for what the
// sessions need; the flows' headers list it.

namespace {

// sessionFlowsProvider fills the fields in the order holder, live, teardown, pupils, personal,
// because each later one takes earlier ones.
struct SessionFlows {
    // Runs the personal flow as its runner, or none when that flow could not attach.
    std::shared_ptr<SessionLifecycleService> holder;
    // The end and the live features both kinds of session share; made before the flows that take them.
    std::shared_ptr<SessionLiveFeatures> live;
    std::shared_ptr<SessionTeardown> teardown;
    std::shared_ptr<PersonalSessionFlow> personal;
    // Reset to null when the personal flow cannot attach, so pupilSessionsProvider then yields
    // null.
    std::shared_ptr<StudentSessionFlow> pupils;
};

// Completes with the first value of the local users row that is no longer loading; an error is thrown.
QCoro::Task<void> firstLocalUser(ContainerLink link)
{
    using Value = AsyncValue<std::optional<AuthUser>>;
    // The completion and the failure slot are shared, so the listener and the awaiting coroutine
    // see the same state.
    auto arrived = std::make_shared<CycleCompletion>();
    auto failure = std::make_shared<std::optional<Failure>>();
    // Loading values are skipped; the first settled value stores its failure (empty on success)
    // and completes the wait.
    auto settle = [arrived, failure](const Value &value) {
        if (value.isLoading())
            return;
        *failure = value.failure();
        arrived->complete();
    };
    auto subscription = std::make_shared<Subscription>(link.container().listen<Value>(localUserProvider, settle, true));
    // The listener goes with the first value, also when nobody waits any more.
    QObject::connect(arrived.get(), &CycleCompletion::completed, arrived.get(), [subscription]() { subscription->cancel(); });
    // A value that settled during listen itself came before the connection above existed, so the
    // subscription is cancelled here instead.
    if (arrived->isDone())
        subscription->cancel();
    QCoro::Task<void> waiting = arrived->wait();
    co_await std::move(waiting);
    // The stored failure's message becomes a runtime_error for the caller of the task.
    if (*failure)
        throw std::runtime_error(failure->value().message.toStdString());
}

// The pupil's "Progress not saved" question at a start, over the first page (the splash stays while the pupil
// session is being set up); none when the window went before an answer.
QCoro::Task<std::optional<bool>> askAtStart(ContainerLink link, ProgressOwner owner)
{
    const std::shared_ptr<AppRouter> router = link.read(routerProvider);
    QPointer<Navigator> navigator = router->navigator();
    // The router's first navigation replaces every route: a question shown before it would go unanswered.
    while (navigator && router->currentLocation().isEmpty())
        co_await qCoro(navigator.data(), &Navigator::routesChanged);
    QCoro::Task<std::optional<bool>> asking = askProgressNotSavedAtStart(QPointer<QWidget>(navigator.data()), std::move(owner));
    co_return co_await std::move(asking);
}

StudentSessionFlow::Dependencies pupilDependencies(Ref &ref, const SessionFlows &flows)
{
    const ContainerLink link(ref);
    // Weak, so the pupil flow never keeps the holder alive; each lambda below becomes a no-op once
    // the holder is gone.
    const std::weak_ptr<SessionLifecycleService> holder = flows.holder;
    StudentSessionFlow::Dependencies d;
    d.sessionState = [holder]() {
        const std::shared_ptr<SessionLifecycleService> session = holder.lock();
        // A holder that is gone reads as unauthenticated.
        return session ? session->state() : SessionState::unauthenticated();
    };
    d.publishSession = [holder](SessionState state) {
        if (const std::shared_ptr<SessionLifecycleService> session = holder.lock())
            session->setState(std::move(state));
    };
    d.awaitTeardown = [holder]() -> QCoro::Task<void> {
        if (const std::shared_ptr<SessionLifecycleService> session = holder.lock())
            co_await session->awaitTeardown();
    };
    d.endSession = [holder](std::optional<SessionEndReason> reason) -> QCoro::Task<void> {
        if (const std::shared_ptr<SessionLifecycleService> session = holder.lock())
            co_await session->endSession(reason);
    };
    d.teardown = flows.teardown;
    d.live = flows.live;
    d.epoch = ref.read(sessionEpochProvider);
    d.repository = [link]() { return link.read(studentAuthRepositoryProvider); };
    d.events = ref.read(studentSessionEventsProvider);
    d.network = [link]() { return link.read(networkInfoProvider); };
    d.timers = ref.read(timerFactoryProvider);
    d.clock = ref.read(appClockProvider);
    d.wallClock = ref.read(wallClockProvider);
    // Evaluated on each call, so it reflects the auth repository's current user at that moment.
    d.hasPersonalUser = [link]() { return link.read(authRepositoryProvider)->currentUser().has_value(); };
    d.signOutPersonal = [link]() -> QCoro::Task<bool> {
        std::shared_ptr<SignOutUseCase> useCase = link.read(signOutUseCaseProvider);
        QCoro::Task<VoidResult> signingOut = useCase->execute();
        const VoidResult result = co_await std::move(signingOut);
        // A failed sign-out turns into false rather than an exception.
        co_return result.has_value();
    };
    d.markSnapshotMerged = [link](qint64 epoch) { link.read(syncSessionGateProvider)->setMergedEpoch(epoch); };
    d.startSyncListening = [link]() { link.read(cloudSyncManagerProvider)->startListening(); };
    d.firstLocalUser = [link]() { return firstLocalUser(link); };
    d.tokens = [link]() { return link.read(tokenManagerProvider); };
    d.countPendingSync = [link]() -> QCoro::Task<int> {
        std::shared_ptr<AppDatabase> database = link.read(databaseProvider);
        PendingSyncCounter counter(*database);
        QCoro::Task<qint64> counting = counter.count();
        const qint64 count = co_await std::move(counting);
        // The counter's 64-bit count is narrowed through clampedInt before it is returned as int.
        co_return json_fields::clampedInt(count);
    };
    d.syncNow = [link]() -> QCoro::Task<void> {
        std::shared_ptr<CloudSyncManager> sync = link.read(cloudSyncManagerProvider);
        QCoro::Task<void> syncing = sync->syncNow();
        co_await std::move(syncing);
    };
    d.resendUnsentAnswers = [link]() -> QCoro::Task<void> {
        std::shared_ptr<QuizV2Controller> quiz = link.read(quizV2ControllerProvider);
        QCoro::Task<void> resending = quiz->resendUnsentAnswers();
        co_await std::move(resending);
    };
    // Taken when counting: the competition in progress is the one that may hold unsent answers.
    d.unsentAnswerCount = [link]() { return link.read(quizV2ControllerProvider)->unsentAnswerCount(); };
    d.pendingSignOut = ref.read(pendingSignOutProvider);
    // Each call waits for the router's first location before asking; see askAtStart.
    d.askSignOutAnyway = [link](ProgressOwner owner) { return askAtStart(link, std::move(owner)); };
    return d;
}

SessionLiveFeatures::Dependencies liveDependencies(Ref &ref)
{
    const ContainerLink link(ref);
    SessionLiveFeatures::Dependencies d;
    // All four are looked up on use, so the live features hold no container values between calls.
    d.socket = [link]() { return link.read(vantrelWsServiceProvider); };
    d.sync = [link]() { return link.read(cloudSyncManagerProvider); };
    d.appLifecycle = [link]() { return link.read(appLifecycleProvider); };
    d.wallClock = [link]() { return link.read(wallClockProvider); };
    return d;
}

SessionTeardown::Dependencies teardownDependencies(Ref &ref, const SessionFlows &flows)
{
    const ContainerLink link(ref);
    SessionTeardown::Dependencies d;
    // Teardown holds the holder strongly, unlike the pupil flow's weak reference.
    d.session = flows.holder;
    d.epoch = ref.read(sessionEpochProvider);
    d.live = flows.live;
    d.pendingSignOut = ref.read(pendingSignOutProvider);
    d.accountUser = [link]() { return link.read(authRepositoryProvider)->currentUser(); };
    // Looked up at call time, as are the other container reads in this function.
    d.signOutAccount = [link]() { return link.read(signOutUseCaseProvider)->execute(); };
    d.tokens = [link]() { return link.read(tokenManagerProvider); };
    d.database = [link]() { return link.read(databaseProvider); };
    d.storageCleaner = [link]() { return link.read(sessionStorageCleanerProvider); };
    d.sessionLeft = [link]() {
        // The challenge shown to this learner must not wait for the next one (the toast stays through the overlay
        // closer, which closes dialogs only).
        ProviderContainer &container = link.container();
        // Checked first, so the notifier is not created only to clear it.
        if (container.exists(incomingChallengeNotifierProvider))
            container.read(incomingChallengeNotifierProvider)->clearChallenge();
    };
    d.forgetLearner = [link]() {
        ProviderContainer &container = link.container();
        // Invalidating makes the next read build fresh state for the next learner.
        container.invalidate(registrationNotifierProvider);
        // The outgoing challenge belongs to the learner who sent it: the next one starts with none.
        container.invalidate(pendingChallengeNotifierProvider);
    };
    // Sets the navbar index back to 0 for the next session.
    d.resetHome = [link]() { link.read(navbarIndexProvider)->setIndex(0); };
    return d;
}

PersonalSessionFlow::Dependencies personalDependencies(Ref &ref, const SessionFlows &flows)
{
    const ContainerLink link(ref);
    PersonalSessionFlow::Dependencies d;
    // A raw pointer: the bundle owns the holder and outlives the flow it builds.
    d.session = flows.holder.get();
    d.epoch = ref.read(sessionEpochProvider);
    d.pupils = flows.pupils;
    d.teardown = flows.teardown;
    d.live = flows.live;
    d.pendingSignOut = ref.read(pendingSignOutProvider);
    d.accountUser = [link]() { return link.read(authRepositoryProvider)->currentUser(); };
    // Returns the subscription from listen, so the flow decides how long it follows auth state
    // changes.
    d.followAccount = [link](std::function<void(const AsyncValue<std::optional<AuthUser>> &)> listener) {
        return link.container().listen<AsyncValue<std::optional<AuthUser>>>(authStateChangesProvider, std::move(listener));
    };
    d.tokens = [link]() { return link.read(tokenManagerProvider); };
    d.preferences = [link]() { return link.read(sharedPreferencesProvider); };
    d.database = [link]() { return link.read(databaseProvider); };
    d.sync = [link]() { return link.read(cloudSyncManagerProvider); };
    d.notifications = [link]() { return link.read(notificationServiceProvider); };
    d.wallClock = [link]() { return link.read(wallClockProvider); };
    d.isClassroomWorkstation = [link]() {
        // Asks afresh on each call with the current reader and timer factory.
        return askIsClassroomWorkstation(link.read(classroomWorkstationReaderProvider), link.read(timerFactoryProvider));
    };
    // Logs in to the backend with a default-constructed LoginPayload.
    d.loginToBackend = [link]() { return link.read(loginToBackendUseCaseProvider)->execute(LoginPayload{}); };
    return d;
}

const Provider<std::shared_ptr<SessionFlows>> sessionFlowsProvider(
    QStringLiteral("sessionFlowsProvider"), [](Ref &ref) {
        auto flows = std::make_shared<SessionFlows>();
        flows->holder = std::make_shared<SessionLifecycleService>();
        flows->live = std::make_shared<SessionLiveFeatures>(liveDependencies(ref));
        flows->teardown = std::make_shared<SessionTeardown>(teardownDependencies(ref, *flows));
        flows->pupils = std::make_shared<StudentSessionFlow>(pupilDependencies(ref, *flows));
        auto personal = std::make_shared<PersonalSessionFlow>(personalDependencies(ref, *flows));
        // The runner is set before attach, so the holder already has it if attach uses it.
        flows->holder->setRunner(personal);
        // A container without the personal accounts' collaborators (a test of another part) only holds state.
        if (!personal->attach()) {
            flows->holder->setRunner(nullptr);
            flows->pupils.reset();
            return flows;
        }
        flows->personal = personal;
        // Before any value goes: a step still waiting (on the network, a question) stops instead of reading them.
        ref.onDispose([weak = std::weak_ptr<SessionFlows>(flows)]() {
            if (auto f = weak.lock()) {
                if (f->pupils)
                    f->pupils->detach();
                if (f->personal)
                    f->personal->detach();
            }
        });
        return flows;
    });

} // namespace

const Provider<std::shared_ptr<SessionLifecycleService>> sessionLifecycleServiceProvider(
    QStringLiteral("sessionLifecycleServiceProvider"),
    [](Ref &ref) { return ref.read(sessionFlowsProvider)->holder; });

const Provider<std::shared_ptr<PupilSessions>> pupilSessionsProvider(
    QStringLiteral("pupilSessionsProvider"),
    [](Ref &ref) -> std::shared_ptr<PupilSessions> { return ref.read(sessionFlowsProvider)->pupils; });
