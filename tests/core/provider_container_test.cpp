/*
 * Exercises ProviderContainer and its providers: lazy build and caching, invalidation that
 * disposes dependents before their dependencies, overrides, observer events, and subscriptions
 * that survive cancellation mid-notification or the container's destruction. It also covers future
 * and stream providers wrapped in AsyncValue, auto-dispose lifetimes, families keyed by argument,
 * state providers with select(), and providers that follow a Notifier's state. The file-scope
 * factories are captureless lambdas, so their counters and logs are globals reset in each
 * fixture's SetUp. FakeTime drives both the sleeps inside futures and the deferred turns on which
 * stream delivery and unlistened auto-dispose happen.
 */
#include "app/core/providers/provider_container.h"
#include "app/core/utils/notifier.h"
#include "tests/support/fake_time.h"

#include <gtest/gtest.h>

namespace {

// Build counters and disposal log written by the file-scope factories below;
// ProviderContainerTest::SetUp resets them before each test.
int baseBuilds = 0;
int derivedBuilds = 0;
QStringList disposed;

// Uses the default lifetime, so it is not disposed for lack of listeners; its disposer logs "base"
// so tests can check disposal order against derived's.
const Provider<int> baseProvider("baseProvider", [](Ref &ref) {
    ++baseBuilds;
    ref.onDispose([] { disposed << QStringLiteral("base"); });
    return 10;
});
const Provider<int> derivedProvider("derivedProvider", [](Ref &ref) {
    ++derivedBuilds;
    ref.onDispose([] { disposed << QStringLiteral("derived"); });
    // watch() records derived as a dependent of base, so invalidating base disposes derived too;
    // with base at 10 the result is 20.
    return ref.watch(baseProvider) * 2;
});
// Has no working factory: a read without an override throws, so a container must supply the value
// through overrideWithValue.
const Provider<int> unimplementedProvider("unimplementedProvider", [](Ref &) -> int {
    throw std::logic_error("unimplementedProvider must be overridden in the provider container");
});

// Turns each observer callback into a line of text such as "add baseProvider=10" or "update
// greeting old->new", so tests can search the event list.
struct RecordingObserver : ProviderObserver {
    QStringList events;
    void didAddProvider(const ProviderBase &p, const QString &v) override { events << "add " + p.name() + "=" + v; }
    void didUpdateProvider(const ProviderBase &p, const QString &o, const QString &n) override
    {
        events << "update " + p.name() + " " + o + "->" + n;
    }
    void didDisposeProvider(const ProviderBase &p) override { events << "dispose " + p.name(); }
};

class ProviderContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baseBuilds = derivedBuilds = 0;
        disposed.clear();
    }
};

} // namespace

TEST_F(ProviderContainerTest, LazyCachedAndInvalidationDisposesDependents)
{
    auto observer = std::make_shared<RecordingObserver>();
    // The first argument is the override list and the second the observers.
    ProviderContainer container({}, {observer});
    EXPECT_EQ(baseBuilds, 0);
    // The first read builds base and then derived; the second is served from the cache, so both
    // counters stay at 1.
    EXPECT_EQ(container.read(derivedProvider), 20);
    EXPECT_EQ(container.read(derivedProvider), 20);
    EXPECT_EQ(baseBuilds, 1);
    EXPECT_EQ(derivedBuilds, 1);

    container.invalidate(baseProvider);
    // Dependents go first, as on container disposal: their disposers may still use the dependency.
    EXPECT_EQ(disposed, (QStringList{"derived", "base"}));
    // Nothing listens to derived, so it is not rebuilt at once; the next read rebuilds it,
    // bringing derivedBuilds to 2.
    EXPECT_FALSE(container.exists(derivedProvider));
    EXPECT_EQ(container.read(derivedProvider), 20);
    EXPECT_EQ(derivedBuilds, 2);
    // base finishes building before derived does, so its add event is recorded first.
    EXPECT_EQ(observer->events.first(), QStringLiteral("add baseProvider=10"));
    EXPECT_TRUE(observer->events.contains(QStringLiteral("dispose derivedProvider")));
}

TEST_F(ProviderContainerTest, OverridesReplaceFactoriesAndMissingOverridesFail)
{
    // base is overridden with 5, so derived yields 5 * 2 = 10 and base's own factory never runs.
    ProviderContainer container({overrideWithValue(baseProvider, 5)});
    EXPECT_EQ(container.read(derivedProvider), 10);
    EXPECT_EQ(baseBuilds, 0);
    // Without an override the throwing factory runs and the read propagates its logic_error; a
    // separate container with an override returns 3 instead.
    EXPECT_THROW(container.read(unimplementedProvider), std::logic_error);
    ProviderContainer withOverride({overrideWithValue(unimplementedProvider, 3)});
    EXPECT_EQ(withOverride.read(unimplementedProvider), 3);
}

TEST_F(ProviderContainerTest, DisposalRunsEveryDisposerNewestFirst)
{
    {
        ProviderContainer container;
        // derived completes after base, so on the container's destruction derived's disposer runs
        // before base's.
        container.read(derivedProvider);
    }
    EXPECT_EQ(disposed, (QStringList{"derived", "base"}));
}

TEST_F(ProviderContainerTest, ListenersCancelledMidNotificationOrOutlivingTheContainerAreSafe)
{
    ProviderContainer container;
    QStringList calls;
    Subscription second;
    // The first listener cancels the second during the notification of a single invalidation, and
    // the expected calls show the cancelled listener is skipped.
    Subscription first = container.listen<int>(derivedProvider, [&](const int &v) {
        calls << QStringLiteral("first %1").arg(v);
        second.cancel(); // e.g. the first listener tears down the owner of the second
    });
    second = container.listen<int>(derivedProvider, [&](const int &v) { calls << QStringLiteral("second %1").arg(v); });
    // Invalidating base disposes derived; derived is listened, so it is rebuilt immediately and
    // the remaining listener hears the new 20.
    container.invalidate(baseProvider);
    EXPECT_EQ(calls, (QStringList{"first 20"}));
    EXPECT_EQ(container.read(derivedProvider), 20); // rebuilt at once because it is listened

    // A subscription kept beyond its container's scope; cancelling it later must only mark it
    // inactive.
    Subscription outliving;
    {
        ProviderContainer shortLived;
        outliving = shortLived.listen<int>(baseProvider, [](const int &) {});
    }
    outliving.cancel(); // must not touch the destroyed container
    EXPECT_FALSE(outliving.active());
}

TEST_F(ProviderContainerTest, FutureProviderGoesFromLoadingToDataAndNotifiesListeners)
{
    FakeTime time;
    // The future sleeps 100 ms on FakeTime, so it stays loading until time.advance moves the clock
    // that far.
    const FutureProvider<QString> greeting("greeting", [&time](Ref &) -> QCoro::Task<QString> {
        co_await time.sleep(std::chrono::milliseconds(100));
        co_return QStringLiteral("hello");
    });
    const Provider<QString> shout("shout", [&greeting](Ref &ref) {
        const auto value = ref.watch(greeting);
        return value.hasData() ? value.value().toUpper() : QStringLiteral("...");
    });
    auto observer = std::make_shared<RecordingObserver>();
    ProviderContainer container({}, {observer});
    QStringList heard;
    // The trailing true makes the listener hear the current value at once, which is why "..." is
    // recorded before the future completes.
    auto sub = container.listen<QString>(shout, [&](const QString &v) { heard << v; }, true);
    EXPECT_TRUE(container.read(greeting).isLoading());
    // Completing the sleep gives "hello", reports greeting's update to the observer and, since
    // shout is listened, rebuilds shout to "HELLO".
    time.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(container.read(greeting).value(), QStringLiteral("hello"));
    EXPECT_EQ(heard, (QStringList{"...", "HELLO"})) << "a listened dependent is rebuilt when its dependency changes";
    EXPECT_TRUE(std::any_of(observer->events.begin(), observer->events.end(),
                            [](const QString &e) { return e.startsWith(QStringLiteral("update greeting")); }));
}

TEST_F(ProviderContainerTest, StreamProviderFollowsItsStream)
{
    Stream<int> source;
    // The factory returns the test's own stream, so values added to source reach the provider
    // after a flushed turn.
    const StreamProvider<int> numbers("numbers", [&source](Ref &) { return source; });
    ProviderContainer container;
    EXPECT_TRUE(container.read(numbers).isLoading());
    source.add(4);
    FakeTime::flush();
    EXPECT_EQ(container.read(numbers).value(), 4);
    // An error event replaces the data with an error carrying the message "gone".
    source.addError({QStringLiteral("gone"), {}});
    FakeTime::flush();
    EXPECT_EQ(container.read(numbers).errorMessage(), QStringLiteral("gone"));
    container.invalidate(numbers);
    EXPECT_FALSE(source.hasListeners()) << "disposal cancels the subscription";
}

namespace {

// Counters for the auto-dispose controller and the family's disposal log, reset by
// AutoDisposeTest::SetUp.
int controllerBuilds = 0;
int controllerDisposals = 0;
// A screen controller: a counter that starts at 0 on every build.
const Provider<std::shared_ptr<int>> counterControllerProvider(
    "counterControllerProvider",
    [](Ref &ref) {
        ++controllerBuilds;
        ref.onDispose([] { ++controllerDisposals; });
        return std::make_shared<int>(0);
    },
    ProviderLifetime::autoDispose);
// Auto-dispose dependent yielding the counter plus 100; while it is listened, its watch keeps the
// controller alive.
const Provider<int> counterWatcherProvider("counterWatcherProvider",
                                           [](Ref &ref) { return *ref.watch(counterControllerProvider) + 100; },
                                           ProviderLifetime::autoDispose);

QStringList searchDisposals;
// One provider per distinct query string, each logging its query when disposed; the test below
// shows a member goes when its last listener cancels.
const ProviderFamily<QString, QString> searchProvider("searchProvider", [](Ref &ref, const QString &query) {
    ref.onDispose([query] { searchDisposals << query; });
    return QStringLiteral("results for ") + query;
});

class AutoDisposeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controllerBuilds = controllerDisposals = 0;
        searchDisposals.clear();
    }
};

} // namespace

TEST_F(AutoDisposeTest, SurvivesTheFirstCancelGoesAtTheLastAndIsRebuiltFresh)
{
    auto observer = std::make_shared<RecordingObserver>();
    ProviderContainer container({}, {observer});
    // Two listeners keep the controller alive; the shared counter is set to 7 through read(), so a
    // rebuild is recognisable by its return to 0.
    Subscription first = container.listen<std::shared_ptr<int>>(counterControllerProvider, [](const auto &) {});
    Subscription second = container.listen<std::shared_ptr<int>>(counterControllerProvider, [](const auto &) {});
    *container.read(counterControllerProvider) = 7;

    // One listener is left after this cancel, so even after a flushed turn the value and its 7
    // remain.
    first.cancel();
    FakeTime::flush();
    EXPECT_TRUE(container.exists(counterControllerProvider));
    EXPECT_EQ(*container.read(counterControllerProvider), 7);

    // The last listener's cancel disposes at once, without waiting for a turn.
    second.cancel();
    EXPECT_FALSE(container.exists(counterControllerProvider)) << "disposed at the last listener's cancel";
    EXPECT_EQ(controllerDisposals, 1);
    EXPECT_TRUE(observer->events.contains(QStringLiteral("dispose counterControllerProvider")));

    // With no listener left, a read runs the factory again, giving a new counter at 0 and
    // controllerBuilds 2.
    EXPECT_EQ(*container.read(counterControllerProvider), 0) << "built afresh";
    EXPECT_EQ(controllerBuilds, 2);
    // Read without a listener, it does not stay.
    FakeTime::flush();
    EXPECT_FALSE(container.exists(counterControllerProvider));
    EXPECT_EQ(controllerDisposals, 2);
}

TEST_F(AutoDisposeTest, AWatchingDependentKeepsItAndARebuildOfTheDependentDoesNotResetIt)
{
    ProviderContainer container;
    const Provider<int> base("base", [](Ref &) { return 1; });
    // Watches the controller and `base`; a change of `base` rebuilds it, and the controller must survive that.
    const Provider<int> view("view", [&base](Ref &ref) { return *ref.watch(counterControllerProvider) + ref.watch(base); });
    // Listening to view makes it watch the controller, which keeps the auto-dispose controller
    // past the read's turn.
    Subscription sub = container.listen<int>(view, [](const int &) {});
    *container.read(counterControllerProvider) = 5;
    FakeTime::flush();
    EXPECT_TRUE(container.exists(counterControllerProvider)) << "watched, so kept after the read's turn";

    // view is listened, so invalidating base rebuilds it in the same step; it re-watches the
    // controller before the controller could go, so the 5 survives and view reads 5 + 1 = 6.
    container.invalidate(base);
    EXPECT_EQ(container.read(view), 6);
    EXPECT_EQ(controllerBuilds, 1) << "re-watched within the same cascade, so never disposed";

    // A chain of auto-dispose values goes link by link once the end is not listened any more.
    Subscription watcher = container.listen<int>(counterWatcherProvider, [](const int &) {});
    sub.cancel();
    container.invalidate(view); // not listened any more: its watch of the controller goes with it
    EXPECT_TRUE(container.exists(counterControllerProvider)) << "still watched by the other dependent";
    // The watcher loses its last listener and goes, which drops its watch of the controller, so
    // the controller goes in the same step.
    watcher.cancel();
    EXPECT_FALSE(container.exists(counterWatcherProvider));
    EXPECT_FALSE(container.exists(counterControllerProvider));
    EXPECT_TRUE(container.exists(base)) << "a keep-alive value stays";

    // A keep-alive value is never disposed for lack of listeners.
    Subscription kept = container.listen<int>(baseProvider, [](const int &) {});
    kept.cancel();
    FakeTime::flush();
    EXPECT_TRUE(container.exists(baseProvider));
}

TEST_F(AutoDisposeTest, FamilyMembersAreIndependentAndEachGoesWithItsLastListener)
{
    ProviderContainer container;
    // Calling the family returns a reference to the member for that argument; equal arguments give
    // the same object, named after the family with the argument in parentheses.
    const Provider<QString> &a = searchProvider(QStringLiteral("A+B"));
    const Provider<QString> &b = searchProvider(QStringLiteral("cats"));
    EXPECT_EQ(&a, &searchProvider(QStringLiteral("A+B"))) << "one member per argument value";
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.name(), QStringLiteral("searchProvider(A+B)"));

    Subscription onA = container.listen<QString>(a, [](const QString &) {});
    Subscription onB = container.listen<QString>(b, [](const QString &) {});
    EXPECT_EQ(container.read(a), QStringLiteral("results for A+B"));
    EXPECT_EQ(container.read(b), QStringLiteral("results for cats"));

    // Cancelling A's only listener disposes just A's member; B stays and only "A+B" is logged.
    onA.cancel();
    EXPECT_FALSE(container.exists(a));
    EXPECT_TRUE(container.exists(b));
    EXPECT_EQ(searchDisposals, QStringList{QStringLiteral("A+B")});
    onB.cancel();
    EXPECT_EQ(searchDisposals, (QStringList{QStringLiteral("A+B"), QStringLiteral("cats")}));

    // Families keyed by a date-time tell instants apart.
    const ProviderFamily<qint64, QDateTime> secondsLeft("secondsLeft", [](Ref &, const QDateTime &end) {
        return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC).secsTo(end);
    });
    const QDateTime end(QDate(2026, 3, 2), QTime(9, 1), Qt::UTC);
    // The same instant at another UTC offset selects the same member, because QDateTime equality
    // compares instants.
    EXPECT_EQ(&secondsLeft(end), &secondsLeft(end.toOffsetFromUtc(3600)));
    // end lies one minute after the factory's fixed instant, so the member yields 60.
    EXPECT_EQ(container.read(secondsLeft(end)), 60);
}

TEST_F(AutoDisposeTest, AsyncValuesKeepTheFailureAndThePreviousValueWhileReloading)
{
    FakeTime time;
    int calls = 0;
    // Each run bumps calls: the first completes with 10, the second with a Failure, the third with
    // 10 * 3 = 30.
    const FutureProvider<int> scores("scores", [&](Ref &) -> QCoro::Task<Result<int>> {
        const int call = ++calls;
        co_await time.sleep(std::chrono::milliseconds(100));
        if (call == 2)
            co_return std::unexpected(Failure::api(QStringLiteral("Locked"), QStringLiteral("ACCOUNT_LOCKED"), 2147483648LL));
        co_return 10 * call;
    });
    ProviderContainer container;
    QList<AsyncValue<int>> seen;
    Subscription sub = container.listen<AsyncValue<int>>(scores, [&](const AsyncValue<int> &v) { seen << v; });
    time.advance(std::chrono::milliseconds(100));
    ASSERT_EQ(container.read(scores).valueOrNull(), 10);

    // reload() reruns the future but keeps the data: the value is loading and refreshing,
    // valueOrNull is empty, and valueOrPrevious still yields 10.
    container.reload(scores);
    AsyncValue<int> reloading = container.read(scores);
    EXPECT_TRUE(reloading.isLoading());
    EXPECT_TRUE(reloading.isRefreshing());
    EXPECT_EQ(reloading.valueOrNull(), std::nullopt);
    EXPECT_EQ(reloading.valueOrPrevious(), 10);

    time.advance(std::chrono::milliseconds(100));
    const AsyncValue<int> failed = container.read(scores);
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(failed.failure()->kind, FailureKind::api);
    EXPECT_EQ(failed.failure()->code, QStringLiteral("ACCOUNT_LOCKED"));
    EXPECT_EQ(failed.failure()->retryAfterSeconds, 2147483648LL);
    EXPECT_EQ(failed.errorMessage(), QStringLiteral("Locked"));
    EXPECT_EQ(failed.valueOrPrevious(), 10) << "a failed reload still has the value of before";

    // The third run succeeds with 30, and the refreshing flag clears.
    container.reload(scores);
    time.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(container.read(scores).valueOrNull(), 30);
    EXPECT_FALSE(container.read(scores).isRefreshing());

    // invalidate() starts afresh: nothing of before is kept.
    container.invalidate(scores);
    EXPECT_TRUE(container.read(scores).isLoading());
    EXPECT_FALSE(container.read(scores).isRefreshing());
    EXPECT_EQ(container.read(scores).valueOrPrevious(), std::nullopt);
    ASSERT_GE(seen.size(), 2);
    EXPECT_TRUE(seen[1].isRefreshing()) << "the listener hears the reload with the value of before";
}

TEST_F(AutoDisposeTest, ADependentRebuiltByAChangeKeepsItsPreviousValueAndAThrownErrorBecomesAFailure)
{
    FakeTime time;
    // Keeps week's Ref weakly so the test can push new values into week through setSelf without
    // holding the Ref past disposal.
    std::weak_ptr<Ref> weekRef;
    const Provider<int> week("week", [&](Ref &ref) {
        weekRef = ref.weak_from_this();
        return 1;
    });
    const FutureProvider<QString> board("board", [&](Ref &ref) -> QCoro::Task<QString> {
        // board watches week before its await, so a change of week reruns board; w keeps the value
        // this run started with.
        const int w = ref.watch(week);
        co_await time.sleep(std::chrono::milliseconds(50));
        if (w == 3)
            throw std::runtime_error("board exploded");
        co_return QStringLiteral("week %1").arg(w);
    });
    ProviderContainer container;
    Subscription sub = container.listen<AsyncValue<QString>>(board, [](const auto &) {});
    time.advance(std::chrono::milliseconds(50));
    ASSERT_EQ(container.read(board).valueOrNull(), QStringLiteral("week 1"));

    // setSelf(2) changes week, which reruns board as a refresh that shows "week 1" as the previous
    // value until its 50 ms sleep ends.
    weekRef.lock()->setSelf(2);
    EXPECT_TRUE(container.read(board).isRefreshing());
    EXPECT_EQ(container.read(board).valueOrPrevious(), QStringLiteral("week 1"));
    time.advance(std::chrono::milliseconds(50));
    EXPECT_EQ(container.read(board).valueOrNull(), QStringLiteral("week 2"));

    // With w == 3 the coroutine throws; the provider turns the exception into a server Failure
    // carrying its text and keeps "week 2" as the previous value.
    weekRef.lock()->setSelf(3);
    time.advance(std::chrono::milliseconds(50));
    const AsyncValue<QString> failed = container.read(board);
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(failed.failure()->kind, FailureKind::server);
    EXPECT_EQ(failed.errorMessage(), QStringLiteral("board exploded"));
    EXPECT_EQ(failed.valueOrPrevious(), QStringLiteral("week 2"));
}

TEST_F(AutoDisposeTest, AStreamProviderOverAValueStreamThatHoldsAValueReportsIt)
{
    // ValueStream holds a current value, 4 here, which a new listener receives without waiting for
    // the next add.
    ValueStream<int> level(4);
    const StreamProvider<int> levelProvider("levelProvider", [&level](Ref &) -> Stream<int> { return level; });
    ProviderContainer container;
    EXPECT_EQ(container.read(levelProvider).valueOrNull(), 4) << "at once, not only after the next change";
    FakeTime::flush();
    EXPECT_EQ(container.read(levelProvider).valueOrNull(), 4);

    // A copy of the stream taken as a plain Stream still replays the value to a new listener.
    const Stream<int> plain = level;
    QList<int> heard;
    Subscription sub = plain.listen([&](const int &v) { heard << v; });
    level.add(5);
    FakeTime::flush();
    // The copy's listener first hears the held 4, then 5 after the flushed turn, and heldValue
    // follows the latest add.
    EXPECT_EQ(heard, (QList<int>{4, 5}));
    EXPECT_EQ(plain.heldValue(), 5);
    EXPECT_EQ(container.read(levelProvider).valueOrNull(), 5);
}

TEST_F(AutoDisposeTest, StateProvidersListenersWithTheOldValueAndSelectedParts)
{
    struct Session {
        QString userId;
        int status = 0;
        bool operator==(const Session &) const = default;
    };
    // The value is replaced from outside through container.setState; the factory only gives the
    // initial empty Session.
    const StateProvider<Session> session("session", [](Ref &) { return Session{}; });
    int userBuilds = 0;
    // Follows only the user id: a status change alone must not rebuild it.
    const Provider<QString> userRow("userRow", [&](Ref &ref) {
        ++userBuilds;
        // select() makes userRow depend only on the selected userId, so it is rebuilt only when
        // that part compares unequal.
        const QString id = ref.select(session, [](const Session &s) { return s.userId; });
        return id.isEmpty() ? QStringLiteral("nobody") : QStringLiteral("row of ") + id;
    });
    ProviderContainer container;
    QStringList changes;
    // listenChanges passes both the previous and the new Session, formatted here as userId/status
    // pairs.
    Subscription heard = container.listenChanges<Session>(session, [&](const Session &before, const Session &after) {
        changes << QStringLiteral("%1/%2 -> %3/%4").arg(before.userId).arg(before.status).arg(after.userId).arg(after.status);
    });
    EXPECT_EQ(container.read(userRow), QStringLiteral("nobody"));

    // Only the status changes, from 0 to 1, so userRow keeps its value and userBuilds stays at 1.
    container.setState(session, Session{QString(), 1});
    EXPECT_EQ(container.read(userRow), QStringLiteral("nobody"));
    EXPECT_EQ(userBuilds, 1);

    container.setState(session, Session{QStringLiteral("u1"), 1});
    EXPECT_EQ(container.read(userRow), QStringLiteral("row of u1"));
    EXPECT_EQ(userBuilds, 2);
    container.setState(session, Session{QStringLiteral("u1"), 2});
    EXPECT_EQ(container.read(userRow), QStringLiteral("row of u1"));
    EXPECT_EQ(userBuilds, 2);
    EXPECT_EQ(changes, (QStringList{"/0 -> /1", "/1 -> u1/1", "u1/1 -> u1/2"}));

    // After invalidation userRow no longer selects from session, so setState rebuilds nothing and
    // the read builds it once, bringing userBuilds to 3.
    container.invalidate(userRow);
    container.setState(session, Session{QStringLiteral("u2"), 2});
    EXPECT_EQ(container.read(userRow), QStringLiteral("row of u2")) << "a disposed selection no longer rebuilds anything";
    EXPECT_EQ(userBuilds, 3);
}

namespace {
struct LoginState {
    QString userId;
    bool ready = false;
    bool operator==(const LoginState &) const = default;
};
// A Notifier without an effect type; publish() exposes setState to the test.
class LoginNotifier : public Notifier<LoginState> {
public:
    void publish(LoginState next) { setState(std::move(next)); }
};
} // namespace

TEST_F(AutoDisposeTest, ProvidersFollowANotifiersStateAndAListenerCanRebuildItsProviderFromScratch)
{
    const Provider<std::shared_ptr<LoginNotifier>> login("login", [](Ref &) { return std::make_shared<LoginNotifier>(); });
    int statusBuilds = 0;
    int userBuilds = 0;
    int cacheBuilds = 0;
    const Provider<QString> status("status", [&](Ref &ref) {
        ++statusBuilds;
        // watchState follows the whole LoginState: any published change disposes status, which is
        // rebuilt at the next read.
        const LoginState s = ref.watchState(login);
        return s.ready ? QStringLiteral("ready ") + s.userId : QStringLiteral("waiting");
    });
    const Provider<QString> user("user", [&](Ref &ref) {
        ++userBuilds;
        // selectState follows only userId, so a change of readiness alone leaves user built.
        return ref.selectState(login, [](const LoginState &s) { return s.userId; });
    });
    // A per-user cache that starts from scratch after a sign-out (ready -> not ready), and only then.
    const Provider<std::shared_ptr<QStringList>> cache("cache", [&](Ref &ref) {
        ++cacheBuilds;
        // The callback gets the previous and new state and invalidates cache only on a change from
        // ready to not ready; the weak Ref makes it do nothing once cache's Ref is gone.
        ref.listenState(login, [weak = ref.weak_from_this()](const LoginState &before, const LoginState &after) {
            if (before.ready && !after.ready)
                if (auto r = weak.lock())
                    r->invalidateSelf();
        });
        return std::make_shared<QStringList>();
    });
    ProviderContainer container;
    // Reading login builds the one notifier that status, user and cache all follow in this
    // container.
    const auto notifier = container.read(login);
    EXPECT_EQ(container.read(status), QStringLiteral("waiting"));
    EXPECT_EQ(container.read(user), QString());
    container.read(cache)->append(QStringLiteral("kept"));

    // Neither publish goes from ready to not ready, so cache keeps its "kept" entry.
    notifier->publish({QStringLiteral("u1"), false});
    notifier->publish({QStringLiteral("u1"), true});
    EXPECT_EQ(container.read(status), QStringLiteral("ready u1"));
    EXPECT_EQ(container.read(user), QStringLiteral("u1"));
    EXPECT_EQ(statusBuilds, 2) << "disposed at the first change, rebuilt lazily at the next read";
    EXPECT_EQ(userBuilds, 2) << "the readiness alone does not change the selected user id";
    EXPECT_EQ(*container.read(cache), QStringList{QStringLiteral("kept")});

    // Ready goes from true to false, so the listener invalidates cache and the next read rebuilds
    // it empty.
    notifier->publish({QString(), false});
    EXPECT_TRUE(container.read(cache)->isEmpty()) << "rebuilt from scratch after the sign-out";
    EXPECT_EQ(cacheBuilds, 2);
    notifier->publish({QStringLiteral("u2"), false});
    EXPECT_EQ(cacheBuilds, 2) << "other changes leave it alone";
    EXPECT_EQ(container.read(user), QStringLiteral("u2"));
}
