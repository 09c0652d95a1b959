#include "app/core/providers/session_providers.h"

#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/clock_providers.h"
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
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/shell/session/personal_session_flow.h"
#include "app/shell/session/session_live_features.h"
#include "app/shell/session/session_teardown.h"
#include "app/shell/session/student_session_flow.h"

// The session holder and its flows, wired once per container: this is where the container is read for what the
// sessions need; the flows' headers list it.

namespace {

struct SessionFlows {
    std::shared_ptr<SessionLifecycleService> holder;
    // The end and the live features both kinds of session share; made before the flows that take them.
    std::shared_ptr<SessionLiveFeatures> live;
    std::shared_ptr<SessionTeardown> teardown;
    std::shared_ptr<PersonalSessionFlow> personal;
    std::shared_ptr<StudentSessionFlow> pupils;
};

// Completes with the first value of the local users row that is no longer loading; an error is thrown.
QCoro::Task<void> firstLocalUser(ProviderContainer *container)
{
    using Value = AsyncValue<std::optional<AuthUser>>;
    auto arrived = std::make_shared<CycleCompletion>();
    auto failure = std::make_shared<std::optional<Failure>>();
    auto settle = [arrived, failure](const Value &value) {
        if (value.isLoading())
            return;
        *failure = value.failure();
        arrived->complete();
    };
    auto subscription = std::make_shared<Subscription>(container->listen<Value>(localUserProvider, settle, true));
    // The listener goes with the first value, also when nobody waits any more.
    QObject::connect(arrived.get(), &CycleCompletion::completed, arrived.get(), [subscription]() { subscription->cancel(); });
    if (arrived->isDone())
        subscription->cancel();
    QCoro::Task<void> waiting = arrived->wait();
    co_await std::move(waiting);
    if (*failure)
        throw std::runtime_error(failure->value().message.toStdString());
}

StudentSessionFlow::Dependencies pupilDependencies(ProviderContainer &c, const SessionFlows &flows)
{
    SessionLifecycleService *holder = flows.holder.get();
    ProviderContainer *container = &c;
    StudentSessionFlow::Dependencies d;
    d.sessionState = [holder]() { return holder->state(); };
    d.publishSession = [holder](SessionState state) { holder->setState(std::move(state)); };
    d.awaitTeardown = [holder]() { return holder->awaitTeardown(); };
    d.endSession = [holder](std::optional<SessionEndReason> reason) { return holder->endSession(reason); };
    d.teardown = flows.teardown;
    d.live = flows.live;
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
        co_return result.has_value();
    };
    d.markSnapshotMerged = [container](qint64 epoch) { container->read(syncSessionGateProvider)->setMergedEpoch(epoch); };
    d.startSyncListening = [container]() { container->read(cloudSyncManagerProvider)->startListening(); };
    d.firstLocalUser = [container]() { return firstLocalUser(container); };
    d.tokens = [container]() { return container->read(tokenManagerProvider); };
    d.countPendingSync = [container](std::optional<QDateTime> since) -> QCoro::Task<int> {
        std::shared_ptr<AppDatabase> database = container->read(databaseProvider);
        PendingSyncCounter counter(*database);
        QCoro::Task<qint64> counting = counter.count(since);
        const qint64 count = co_await std::move(counting);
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
    // Taken when counting: the competition in progress is the one that may hold unsent answers.
    d.unsentAnswerCount = [container]() { return container->read(quizV2ControllerProvider)->unsentAnswerCount(); };
    d.pendingSignOut = c.read(pendingSignOutProvider);
    d.finishSignOut = [container]() -> QCoro::Task<bool> {
        // The listener only keeps the controller from being disposed while it uploads.
        Subscription keepAlive = container->listen(studentSignOutControllerProvider,
                                                   std::function<void(const std::shared_ptr<StudentSignOutController> &)>(
                                                       [](const std::shared_ptr<StudentSignOutController> &) {}));
        std::shared_ptr<StudentSignOutController> controller = container->read(studentSignOutControllerProvider);
        QCoro::Task<SignOutResult> signingOut = controller->prepare();
        const SignOutResult result = co_await std::move(signingOut);
        if (result != SignOutResult::signedOut) {
            // The pupil confirmed in the last run and the upload has been tried against a back end that answered.
            QCoro::Task<void> confirming = controller->confirm();
            co_await std::move(confirming);
        }
        keepAlive.cancel();
        co_return true;
    };
    return d;
}

SessionLiveFeatures::Dependencies liveDependencies(ProviderContainer &c)
{
    ProviderContainer *container = &c;
    SessionLiveFeatures::Dependencies d;
    d.socket = [container]() { return container->read(vantrelWsServiceProvider); };
    d.sync = [container]() { return container->read(cloudSyncManagerProvider); };
    d.appLifecycle = [container]() { return container->read(appLifecycleProvider); };
    d.wallClock = [container]() { return container->read(wallClockProvider); };
    return d;
}

SessionTeardown::Dependencies teardownDependencies(ProviderContainer &c, SessionLifecycleService *holder,
                                                   std::shared_ptr<SessionLiveFeatures> live)
{
    ProviderContainer *container = &c;
    SessionTeardown::Dependencies d;
    d.session = holder;
    d.epoch = c.read(sessionEpochProvider);
    d.live = std::move(live);
    d.pendingSignOut = c.read(pendingSignOutProvider);
    d.accountUser = [container]() { return container->read(authRepositoryProvider)->currentUser(); };
    d.signOutAccount = [container]() { return container->read(signOutUseCaseProvider)->execute(); };
    d.tokens = [container]() { return container->read(tokenManagerProvider); };
    d.database = [container]() { return container->read(databaseProvider); };
    d.storageCleaner = [container]() { return container->read(sessionStorageCleanerProvider); };
    d.sessionLeft = [container]() {
        // The challenge shown to this learner must not wait for the next one (the toast stays through the overlay
        // closer, which closes dialogs only).
        if (container->exists(incomingChallengeNotifierProvider))
            container->read(incomingChallengeNotifierProvider)->clearChallenge();
    };
    d.forgetLearner = [container]() {
        container->invalidate(registrationNotifierProvider);
        // The outgoing challenge belongs to the learner who sent it: the next one starts with none.
        container->invalidate(pendingChallengeNotifierProvider);
    };
    d.resetHome = [container]() { container->read(navbarIndexProvider)->setIndex(0); };
    return d;
}

PersonalSessionFlow::Dependencies personalDependencies(ProviderContainer &c, const SessionFlows &flows)
{
    ProviderContainer *container = &c;
    PersonalSessionFlow::Dependencies d;
    d.session = flows.holder.get();
    d.epoch = c.read(sessionEpochProvider);
    d.pupils = flows.pupils;
    d.teardown = flows.teardown;
    d.live = flows.live;
    d.pendingSignOut = c.read(pendingSignOutProvider);
    d.accountUser = [container]() { return container->read(authRepositoryProvider)->currentUser(); };
    d.followAccount = [container](std::function<void(const AsyncValue<std::optional<AuthUser>> &)> listener) {
        return container->listen<AsyncValue<std::optional<AuthUser>>>(authStateChangesProvider, std::move(listener));
    };
    d.tokens = [container]() { return container->read(tokenManagerProvider); };
    d.preferences = [container]() { return container->read(sharedPreferencesProvider); };
    d.database = [container]() { return container->read(databaseProvider); };
    d.sync = [container]() { return container->read(cloudSyncManagerProvider); };
    d.notifications = [container]() { return container->read(notificationServiceProvider); };
    d.wallClock = [container]() { return container->read(wallClockProvider); };
    d.isClassroomWorkstation = [container]() {
        return askIsClassroomWorkstation(container->read(classroomWorkstationReaderProvider), container->read(timerFactoryProvider));
    };
    d.loginToBackend = [container]() { return container->read(loginToBackendUseCaseProvider)->execute(LoginPayload{}); };
    return d;
}

const Provider<std::shared_ptr<SessionFlows>> sessionFlowsProvider(
    QStringLiteral("sessionFlowsProvider"), [](Ref &ref) {
        ProviderContainer &c = ref.container();
        auto flows = std::make_shared<SessionFlows>();
        flows->holder = std::make_shared<SessionLifecycleService>();
        flows->live = std::make_shared<SessionLiveFeatures>(liveDependencies(c));
        flows->teardown = std::make_shared<SessionTeardown>(teardownDependencies(c, flows->holder.get(), flows->live));
        flows->pupils = std::make_shared<StudentSessionFlow>(pupilDependencies(c, *flows));
        auto personal = std::make_shared<PersonalSessionFlow>(personalDependencies(c, *flows));
        flows->holder->setRunner(personal);
        // A container without the personal accounts' collaborators (a test of another part) only holds state.
        if (!personal->attach()) {
            flows->holder->setRunner(nullptr);
            flows->pupils.reset();
            return flows;
        }
        flows->personal = personal;
        ref.onDispose([weak = std::weak_ptr<SessionFlows>(flows)]() {
            if (auto f = weak.lock(); f && f->personal)
                f->personal->detach();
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
