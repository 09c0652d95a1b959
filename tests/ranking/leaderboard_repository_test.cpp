/*
 * Tests LeaderboardRepositoryImpl against a fake HTTP server: strict parsing of the board body,
 * keeping the last good body in the preferences store under its cache key, and what a fetch
 * returns or throws when the server fails, the body is malformed or the session epoch moves. Each
 * test gets a fresh temporary directory, so the cache starts empty. fetch() runs the repository's
 * task to completion with runTask, and cached() reads the raw stored string, so tests see both
 * what was returned and what was kept.
 */
#include "app/core/api/api_client.h"
#include "app/core/constants/app_images.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/session/session_epoch.h"
#include "app/features/ranking/data/repositories/leaderboard_repository_impl.h"
#include "app/features/ranking/presentation/widgets/leaderboard_parts.h"
#include "app/platform/preferences_store.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kBoardPath = QStringLiteral("/leaderboard/global");

// Every entry carries avatarKey "avatar_3"; rank and score take QJsonValue so callers can pass
// doubles or nulls.
QJsonObject entry(const char *id, QJsonValue rank, const char *name, QJsonValue score)
{
    return QJsonObject{{"id", id}, {"rank", rank}, {"name", name}, {"score", score}, {"avatarKey", "avatar_3"}};
}

// Two top players and a current user at rank 7 with score 321, the values the tests check after
// parsing.
QJsonObject goodBody()
{
    return QJsonObject{{"topPlayers", QJsonArray{entry("a", 1, "Ana", 900), entry("b", 2, "Ben", 800)}},
                       {"currentUser", entry("me", 7, "Me", 321)}};
}

class LeaderboardRepositoryTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so dir, server, time and epoch exist before
    // prefs, api and repository use them.
    QTemporaryDir dir;
    FakeHttpServer server;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    // Shared with the repository; bumping it stands for a sign-out while a request is running.
    std::shared_ptr<SessionEpoch> epoch = std::make_shared<SessionEpoch>();
    std::shared_ptr<APIClient> api =
        std::make_shared<APIClient>(APIClient::Options{server.baseUrl(), std::nullopt, {}, nullptr, time, time});
    LeaderboardRepositoryImpl repository{api, prefs, epoch};

    LeaderboardResponse fetch() { return runTask(repository.getGlobalLeaderboard()); }
    // nullopt means nothing has been cached under the key.
    std::optional<QString> cached() const { return prefs->getString(LeaderboardRepositoryImpl::cacheKey); }
};

} // namespace

TEST_F(LeaderboardRepositoryTest, AGoodBoardIsCachedAndServesOfflineReads)
{
    // The two replies are served in turn: the first fetch succeeds and is cached, the second gets
    // a 500.
    server.on("GET", kBoardPath, QList<FakeReply>{FakeReply::json(200, goodBody()), FakeReply::error(500, "BOOM", "down")});
    const LeaderboardResponse fresh = fetch();
    ASSERT_EQ(fresh.topPlayers.size(), 2);
    EXPECT_EQ(fresh.topPlayers[0].name, QStringLiteral("Ana"));
    EXPECT_EQ(fresh.currentUser.score, 321);
    EXPECT_EQ(fresh.currentUser.avatar, AppImages::getAvatar(QStringLiteral("avatar_3")));
    ASSERT_TRUE(cached());

    // The server fails: the kept board, as if fresh.
    EXPECT_EQ(fetch(), fresh);
    // Both fetches reached the server, so the second result came from the cache after a failed
    // request, not from a skipped one.
    EXPECT_EQ(server.count("GET", kBoardPath), 2);
}

TEST_F(LeaderboardRepositoryTest, NoServerAndNoCacheGivesTheEmptyBoard)
{
    // Nothing listens on port 1, so the request fails, and the fresh directory holds no cache to
    // fall back on.
    auto refused = std::make_shared<APIClient>(APIClient::Options{QStringLiteral("http://127.0.0.1:1"), std::nullopt, {}, nullptr, time, time});
    LeaderboardRepositoryImpl offline(refused, prefs, epoch);
    const LeaderboardResponse board = runTask(offline.getGlobalLeaderboard());
    EXPECT_TRUE(board.topPlayers.isEmpty());
    // The placeholder entry has rank 0 and score 0.
    EXPECT_EQ(board.currentUser, LeaderboardEntry::placeholder());
    EXPECT_EQ(board.currentUser.rank, 0);
    EXPECT_EQ(board.currentUser.score, 0);
}

TEST_F(LeaderboardRepositoryTest, UnreadableBodiesFailAndKeepTheLastGoodCache)
{
    server.on("GET", kBoardPath, FakeReply::json(200, goodBody()));
    fetch();
    // The good cached string, compared after each bad reply to show the cache was not overwritten.
    const std::optional<QString> good = cached();

    QJsonObject wrongScore = goodBody();
    wrongScore["currentUser"] = QJsonObject{{"id", "me"}, {"score", "lots"}};
    QJsonObject wrongList = goodBody();
    wrongList["topPlayers"] = QJsonArray{entry("a", 1, "Ana", 1), 5};
    QJsonObject wrongName = goodBody();
    wrongName["currentUser"] = QJsonObject{{"name", 12}};
    const QList<std::pair<const char *, FakeReply>> bad{
        {"an array body", FakeReply::json(200, QJsonArray{1, 2})},
        {"a text body", FakeReply::text(200, "hello")},
        {"a score that is a text", FakeReply::json(200, wrongScore)},
        {"a list holding a number", FakeReply::json(200, wrongList)},
        {"a name that is a number", FakeReply::json(200, wrongName)},
    };
    // Each bad body throws FormatException while the cache keeps the last good board.
    for (const auto &[name, reply] : bad) {
        server.on("GET", kBoardPath, reply);
        EXPECT_THROW(fetch(), FormatException) << name;
        EXPECT_EQ(cached(), good) << name;
    }
}

TEST_F(LeaderboardRepositoryTest, FieldsAreReadStrictlyWithTheirDefaults)
{
    // odd gives rank 12.7 → 12 and score -3.9 → -3 (truncation toward zero), no name and both
    // avatar fields; urlOnly has only avatarUrl and a null name; unknownKey has a key that names
    // no avatar.
    QJsonObject odd{{"id", "x"}, {"rank", 12.7}, {"score", -3.9}, {"avatarKey", "avatar_5"}, {"avatarUrl", "avatar_9"}};
    QJsonObject urlOnly{{"rank", 4}, {"avatarUrl", "avatar_9"}, {"name", QJsonValue::Null}};
    QJsonObject unknownKey{{"rank", 5}, {"avatarKey", "../../etc/passwd"}};
    server.on("GET", kBoardPath,
              FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{odd, urlOnly, unknownKey}}, {"currentUser", QJsonValue::Null}}));
    const LeaderboardResponse board = fetch();
    ASSERT_EQ(board.topPlayers.size(), 3);
    EXPECT_EQ(board.topPlayers[0].rank, 12) << "truncated";
    EXPECT_EQ(board.topPlayers[0].score, -3);
    EXPECT_EQ(board.topPlayers[0].name, QStringLiteral("Player")) << "no name";
    EXPECT_EQ(board.topPlayers[0].avatar, AppImages::getAvatar(QStringLiteral("avatar_5"))) << "avatarKey wins";
    EXPECT_EQ(board.topPlayers[1].avatar, AppImages::getAvatar(QStringLiteral("avatar_9")));
    EXPECT_EQ(board.topPlayers[1].name, QStringLiteral("Player"));
    EXPECT_EQ(board.topPlayers[2].avatar, AppImages::getAvatar(std::nullopt)) << "an unknown key is the first avatar";
    // twoDigitRank pads 4 to "04" and leaves 12 as "12".
    EXPECT_EQ(twoDigitRank(board.topPlayers[1].rank), QStringLiteral("04"));
    EXPECT_EQ(twoDigitRank(board.topPlayers[0].rank), QStringLiteral("12"));
    EXPECT_EQ(board.currentUser, LeaderboardEntry::placeholder()) << "currentUser null";

    // A rank of 1e300 fits no whole count and makes the whole body unreadable.
    server.on("GET", kBoardPath, FakeReply::json(200, QJsonObject{{"currentUser", QJsonObject{{"rank", 1e300}}}}));
    EXPECT_THROW(fetch(), FormatException) << "a number beyond any whole count";
}

TEST_F(LeaderboardRepositoryTest, AReplyHeldPastASignOutIsNeitherCachedNorReturned)
{
    // The epoch moves before the reply is sent, so by the time it arrives the session it was
    // requested for has ended.
    server.handle("GET", kBoardPath, [this](const RecordedRequest &) {
        epoch->bump(); // the learner signs out while the reply is on its way
        return FakeReply::json(200, goodBody());
    });
    EXPECT_THROW(fetch(), LeaderboardSessionChanged);
    EXPECT_FALSE(cached());

    server.handle("GET", kBoardPath, [this](const RecordedRequest &) {
        epoch->bump();
        return FakeReply::error(500, "BOOM", "down");
    });
    // A failed request after an epoch change throws the session error instead of falling back to
    // the cache.
    EXPECT_THROW(fetch(), LeaderboardSessionChanged) << "nor does a failure serve the cache to the next learner";
}
