/*
 * Tests that the global leaderboard provider fetches only for a ready session, fetches again when
 * the websocket reaches connected or progress is uploaded, and empties on sign-out, and that the
 * refresh controller spaces manual refreshes. The fixture builds a ProviderContainer whose
 * websocket service, API client, preferences and three clock providers are overridden with the
 * fixture's own objects, all clocks sharing one time object. A listener keeps the provider
 * subscribed for the whole test and records each emitted value in seen. Tests drive the session
 * through the session lifecycle service and judge fetches by counting GET requests on the fake
 * server.
 */
#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/progress_uploaded_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/ranking/presentation/controllers/leaderboard_refresh_controller.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"
#include "app/platform/preferences_store.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/fake_http_server.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;
using Board = AsyncValue<std::optional<LeaderboardResponse>>;
using Outcome = LeaderboardRefreshOutcome;

// Every request the tests count goes to this path, and the tests register new replies on it to
// change the score served next.
const QString path = QStringLiteral("/leaderboard/global");

// Only the current user's score varies, and score() reads exactly that field, so body(150) served
// by the server shows up as score() == 150.
QJsonObject body(qint64 score)
{
    return QJsonObject{{"topPlayers", QJsonArray{QJsonObject{{"id", "a"}, {"rank", 1}, {"name", "Ana"}, {"score", 900}}}},
                       {"currentUser", QJsonObject{{"id", "me"}, {"rank", 4}, {"name", "Me"}, {"score", score}}}};
}

class LeaderboardProviderTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        // The default reply carries score 100, which the first fetch after the session becomes
        // ready must show.
        http.on("GET", path, FakeReply::json(200, body(100)));
        auto api = std::make_shared<APIClient>(APIClient::Options{http.baseUrl(), std::nullopt, {}, nullptr, time, time});
        // Each clock override uses the shared_ptr aliasing constructor: it shares ownership of the
        // one time object while pointing at it as a TimerFactory, WallClock or AppClock, so
        // advancing that object moves all three.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue(vantrelWsServiceProvider, service),
            overrideWithValue(apiClientProvider, api),
            overrideWithValue(sharedPreferencesProvider, prefs),
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
            overrideWithValue(appClockProvider, std::shared_ptr<AppClock>(time, time.get())),
        });
        // Without a live listener the provider's reactions to session and connection changes would
        // not be observed; seen collects every value it emits.
        watching = container->listen<Board>(globalLeaderboardProvider, [this](const Board &b) { seen << b; });
    }
    void TearDown() override
    {
        // The listener captures this, so it is detached before the container it listens to is
        // destroyed.
        watching.cancel();
        container.reset();
    }

    // The user id is fixed, so only the status changes between calls.
    void setSession(SessionStatus status)
    {
        SessionState state;
        state.status = status;
        state.userId = QStringLiteral("u1");
        container->read(sessionLifecycleServiceProvider)->setState(state);
    }
    Board board() { return container->read(globalLeaderboardProvider); }
    int gets() const { return http.count("GET", path); }
    // Returns what waitUntil reports, so ASSERT_TRUE(settled()) stops the test if the board keeps
    // loading.
    bool settled()
    {
        return waitUntil([&] { return !board().isLoading(); });
    }
    // Uses valueOrPrevious so a refresh in progress still yields the old board; -1 stands for no
    // value or a value with no board, as after sign-out.
    qint64 score()
    {
        const auto value = board().valueOrPrevious();
        return value && *value ? (*value)->currentUser.score : -1;
    }

    QTemporaryDir dir;
    FakeHttpServer http;
    // dir is declared above, so it already exists when this initializer asks it for a file path.
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    std::unique_ptr<ProviderContainer> container;
    QList<Board> seen;
    Subscription watching;
};

} // namespace

TEST_F(LeaderboardProviderTest, FetchesOnlyForAReadySessionAndAgainWhenTheConnectionComesBack)
{
    EXPECT_EQ(board(), Board::data(std::nullopt));
    setSession(SessionStatus::authenticating);
    FakeTime::flush();
    EXPECT_EQ(gets(), 0) << "no request before the session is ready";

    setSession(SessionStatus::ready);
    // Loading but not refreshing: there is no earlier board to keep while the first one arrives.
    EXPECT_TRUE(board().isLoading());
    EXPECT_FALSE(board().isRefreshing()) << "a new session starts without a board";
    ASSERT_TRUE(settled());
    EXPECT_EQ(gets(), 1);
    EXPECT_EQ(score(), 100);

    // Connecting does not fetch; connected does, keeping the old board meanwhile.
    http.on("GET", path, FakeReply::json(200, body(150)));
    runTask(service->connect());
    EXPECT_EQ(gets(), 1);
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }));
    FakeTime::flush();
    // The fetch may still be running or may already be done, so either state is accepted here.
    EXPECT_TRUE(board().isRefreshing() || score() == 150);
    EXPECT_EQ(score() == 100 || score() == 150, true) << "the old board stays while the new one loads";
    ASSERT_TRUE(settled());
    // One fetch for the ready session plus one for reaching connected.
    EXPECT_EQ(gets(), 2);
    EXPECT_EQ(score(), 150);

    // Losing the connection (reconnecting) fetches nothing.
    server.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::reconnecting; }));
    FakeTime::flush();
    EXPECT_EQ(gets(), 2);

    // Signing out drops the board at once.
    setSession(SessionStatus::unauthenticated);
    FakeTime::flush();
    // The board is back to data with no board, the same value it had before any session.
    EXPECT_EQ(board(), Board::data(std::nullopt));
    EXPECT_EQ(score(), -1);
}

TEST_F(LeaderboardProviderTest, AnUploadOfProgressFetchesTheBoardAgain)
{
    setSession(SessionStatus::ready);
    ASSERT_TRUE(settled());
    http.on("GET", path, FakeReply::json(200, body(190)));
    container->read(progressUploadedProvider)->add(std::monostate{});
    // The second GET is the one caused by the upload event; the first was for the ready session.
    ASSERT_TRUE(waitUntil([&] { return gets() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(score(), 190) << "the learner's total moves without a restart";
}

TEST_F(LeaderboardProviderTest, ManualRefreshIsSpacedByAMinuteOnTheMonotonicClock)
{
    setSession(SessionStatus::ready);
    ASSERT_TRUE(settled());
    auto refresher = container->read(leaderboardRefreshControllerProvider);
    // The first manual refresh needs no wait, so it fetches: GET count 2.
    EXPECT_EQ(runTask(refresher->refresh()).kind, Outcome::Kind::refreshed);
    EXPECT_EQ(gets(), 2);

    time->advance(30s);
    const Outcome early = runTask(refresher->refresh());
    // 30 s after a refresh the spacing of 60 s leaves 60 - 30 = 30 seconds to wait.
    EXPECT_EQ(early, (Outcome{Outcome::Kind::throttled, 30}));
    EXPECT_EQ(LeaderboardRefreshController::waitMessage(early.waitSeconds),
              QStringLiteral("Please wait 30 seconds before refreshing again."));
    EXPECT_EQ(gets(), 2);

    // The wall clock set back an hour changes nothing; 60 s after the last refresh it fetches.
    time->setWallClock(time->now().addSecs(-3600));
    time->advance(30s);
    EXPECT_EQ(runTask(refresher->refresh()).kind, Outcome::Kind::refreshed);
    EXPECT_EQ(gets(), 3);

    // A refresh that fails leaves the spacing alone: it may be tried again at once.
    time->advance(60s);
    // An array where an object is expected cannot be read, so the refresh fails and the board
    // holds an error.
    http.on("GET", path, FakeReply::json(200, QJsonArray{}));
    EXPECT_EQ(runTask(refresher->refresh()).kind, Outcome::Kind::failed);
    EXPECT_TRUE(board().hasError());
    http.on("GET", path, FakeReply::json(200, body(200)));
    EXPECT_EQ(runTask(refresher->refresh()).kind, Outcome::Kind::refreshed);
    // Three earlier GETs, the failed one and the retry at once make 5.
    EXPECT_EQ(gets(), 5);
    EXPECT_EQ(score(), 200);
}
