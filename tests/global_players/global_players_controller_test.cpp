/*
 * Drives GlobalPlayersController over a real APIClient and GlobalPlayersRepositoryImpl that talk
 * to a FakeHttpServer, with FakeTime supplying the client's timers and wall clock. The fixture
 * builds each controller from one shared OnlinePlayersFetch and repository, a fixed current user
 * "me", and a refetch hook that only counts its calls. The tests check three things: how presence
 * events edit a loaded list or ask for a refetch, that presence is ignored while loading or after
 * a failed load, and that a controller built during a fetch joins it rather than sending a second
 * GET.
 */
#include "app/core/api/api_client.h"
#include "app/features/global_players/data/repositories/global_players_repository_impl.h"
#include "app/features/global_players/presentation/controllers/global_players_controller.h"
#include "app/features/global_players/presentation/controllers/online_players_fetch.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QJsonObject onlinePlayerJson(const char *id)
{
    // One player entry in the server's shape; the id doubles as the name.
    return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("name"), QString::fromLatin1(id)},
                       {QStringLiteral("xp"), 10}, {QStringLiteral("avatarKey"), QStringLiteral("avatar_02")}};
}

// Returns ids in list order, or an empty list when the state holds no data (loading or error).
QStringList idsOf(const OnlinePlayers &players)
{
    QStringList ids;
    if (players.hasData())
        for (const GlobalPlayer &p : players.value())
            ids << p.id;
    return ids;
}

} // namespace

// The controller over the program's REST client and repository against the fake server.
class GlobalPlayersControllerTest : public ::testing::Test {
protected:
    // Each call builds a new controller, but all of them share the same fetch and repository, so
    // controllers see one another's in-flight request.
    std::unique_ptr<GlobalPlayersController> controller()
    {
        GlobalPlayersController::Dependencies d;
        d.fetch = fetch;
        d.repository = repository;
        // Fixing the current user as "me" is what makes the "me" entries drop out of the list and
        // presence events for "me" go ignored.
        d.currentUserId = [] { return std::optional<QString>(QStringLiteral("me")); };
        d.refetch = [this] { ++refetches; };
        return std::make_unique<GlobalPlayersController>(std::move(d));
    }

    // The delay matters in the tests that call server.setTimers, where fake time decides when the
    // reply arrives.
    void answerWith(QJsonArray players, std::chrono::milliseconds delay = {})
    {
        server.on(QStringLiteral("GET"), QStringLiteral("/players/online"),
                  FakeReply::json(200, QJsonObject{{QStringLiteral("players"), players}}).after(delay));
    }

    int gets() const { return server.count(QStringLiteral("GET"), QStringLiteral("/players/online")); }

    // time and server must be declared before api, since members are initialized in declaration
    // order and api's initializer reads both.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    FakeHttpServer server;
    std::shared_ptr<APIClient> api = std::make_shared<APIClient>(APIClient::Options{
        server.baseUrl(), AppBuildInfo{QStringLiteral("1.1.9"), QStringLiteral("windows")}, {}, nullptr,
        std::shared_ptr<TimerFactory>(time, time.get()), std::shared_ptr<WallClock>(time, time.get())});
    std::shared_ptr<GlobalPlayersRepository> repository = std::make_shared<GlobalPlayersRepositoryImpl>(api);
    std::shared_ptr<OnlinePlayersFetch> fetch = std::make_shared<OnlinePlayersFetch>(repository);
    int refetches = 0;
};

TEST_F(GlobalPlayersControllerTest, PresenceUpdatesChangeTheListOrFetchAgain)
{
    const struct {
        const char *userId;
        const char *status;
        QStringList list;
        int refetches;
    } cases[] = {
        {"p1", "online", {"p1", "p2"}, 0},   // known and online: nothing
        {"p3", "online", {"p1", "p2"}, 1},   // a newcomer: fetch again
        {"p3", "idle", {"p1", "p2"}, 1},
        {"p2", "idle", {"p1", "p2"}, 0},
        {"p2", "offline", {"p1"}, 0},        // removed
        {"p3", "offline", {"p1", "p2"}, 0},  // unknown and gone: nothing
        {"me", "online", {"p1", "p2"}, 0},   // the learner's own id is ignored
        {"me", "offline", {"p1", "p2"}, 0},
    };
    // The server lists "me" between p1 and p2, so the filtering of the learner's own id is
    // exercised mid-list.
    answerWith(QJsonArray{onlinePlayerJson("p1"), onlinePlayerJson("me"), onlinePlayerJson("p2")});
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.userId) + " " + c.status);
        // Each case starts from zero refetches and a fresh controller holding exactly p1 and p2.
        refetches = 0;
        auto players = controller();
        players->load();
        ASSERT_TRUE(waitUntil([&] { return players->state().hasData(); }));
        // The signed-in learner is never listed.
        ASSERT_EQ(idsOf(players->state()), (QStringList{"p1", "p2"}));
        players->onSocketEvent(QJsonObject{{QStringLiteral("event"), QStringLiteral("player_presence_update")},
                                           {QStringLiteral("data"), QJsonObject{{QStringLiteral("userId"), QString::fromLatin1(c.userId)},
                                                                                {QStringLiteral("status"), QString::fromLatin1(c.status)}}}});
        // State is checked right after the event with no waiting, so presence handling must take
        // effect synchronously.
        EXPECT_EQ(idsOf(players->state()), c.list);
        EXPECT_EQ(refetches, c.refetches);
    }
}

TEST_F(GlobalPlayersControllerTest, PresenceIsIgnoredBeforeTheFirstListAndAfterAFailure)
{
    server.setTimers(time.get());
    answerWith(QJsonArray{onlinePlayerJson("p1")}, std::chrono::milliseconds(500));
    auto players = controller();
    players->load();
    ASSERT_TRUE(waitUntil([&] { return gets() == 1; }));
    // p9 is unknown and online, which would normally trigger a refetch (compare p3 above), but the
    // list is still loading.
    players->applyPresence(QStringLiteral("p9"), QStringLiteral("online"));
    EXPECT_TRUE(players->state().isLoading());
    EXPECT_EQ(refetches, 0);
    time->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return players->state().hasData(); }));

    // "players" is a number rather than an array, so parsing fails and the controller shows its
    // generic error text.
    server.on(QStringLiteral("GET"), QStringLiteral("/players/online"), FakeReply::json(200, QJsonObject{{QStringLiteral("players"), 3}}));
    auto failed = controller();
    failed->load();
    ASSERT_TRUE(waitUntil([&] { return failed->state().hasError(); }));
    EXPECT_EQ(failed->state().errorMessage(), QStringLiteral("An unexpected error occurred."));
    // After a failed load, even a newcomer going online triggers no refetch.
    failed->applyPresence(QStringLiteral("p9"), QStringLiteral("online"));
    EXPECT_EQ(refetches, 0);
    // A malformed event is ignored whatever the state.
    failed->onSocketEvent(QJsonObject{{QStringLiteral("event"), QStringLiteral("player_presence_update")},
                                      {QStringLiteral("data"), QJsonObject{{QStringLiteral("userId"), 5}}}});
}

TEST_F(GlobalPlayersControllerTest, AControllerRebuiltDuringAFetchJoinsItInsteadOfSendingAnother)
{
    server.setTimers(time.get());
    answerWith(QJsonArray{onlinePlayerJson("p1")}, std::chrono::milliseconds(500));
    auto first = controller();
    first->load();
    // The request has reached the server, but the reply is held for 500 ms of fake time.
    ASSERT_TRUE(waitUntil([&] { return gets() == 1; }));
    first.reset(); // the rebuild disposes the old controller while its fetch runs
    auto second = controller();
    // This load starts while the first controller's request is still unanswered, so it must attach
    // to that request.
    second->load();
    time->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return second->state().hasData(); }));
    EXPECT_EQ(idsOf(second->state()), QStringList{"p1"});
    // One GET served both controllers.
    EXPECT_EQ(gets(), 1);
    // The shared fetch clears its in-flight request once it has been answered.
    EXPECT_FALSE(fetch->inFlight());

    // Once answered, the next load asks again.
    second->load();
    time->advance(std::chrono::milliseconds(500));
    // A new request proves that a finished fetch is not reused as a cached answer.
    ASSERT_TRUE(waitUntil([&] { return gets() == 2; }));
}
