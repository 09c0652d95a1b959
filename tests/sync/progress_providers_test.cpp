#include "app/core/providers/database_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/features/home/presentation/providers/total_xp_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"
#include "tests/sync/sync_fixture.h"

namespace {

struct AddCounter : ProviderObserver {
    QMap<QString, int> adds;
    void didAddProvider(const ProviderBase &p, const QString &) override { ++adds[p.name()]; }
};

class ProgressProvidersTest : public SyncFixture {
protected:
    std::unique_ptr<ProviderContainer> makeContainer(std::vector<ProviderOverride> extra = {})
    {
        extra.push_back(overrideWithValue(databaseProvider, db));
        return std::make_unique<ProviderContainer>(std::move(extra), std::vector<std::shared_ptr<ProviderObserver>>{observer});
    }
    template <typename T>
    Subscription keep(ProviderContainer &c, const Provider<T> &p)
    {
        return c.listen<T>(p, [](const T &) {});
    }
    std::shared_ptr<AddCounter> observer = std::make_shared<AddCounter>();
};

} // namespace

TEST_F(ProgressProvidersTest, TotalXpSumsTheLocalTablesUntilALeaderboardIsLoaded)
{
    markAllClean();
    exec("UPDATE maths_progress SET total_xp = 100", {}, {"maths_progress"});
    exec("UPDATE ninja_progress SET total_xp = 50", {}, {"ninja_progress"});
    exec("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions, total_score) VALUES "
         "('W1', 'beginner', 'synced', 3, 30), ('W2', 'beginner', 'synced', 3, NULL)",
         {}, {"quiz_attempts"});
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (1, 3), (2, 1)", {}, {"zuno_level_progress"});

    auto container = makeContainer();
    auto held = keep(*container, totalXpStreamProvider);
    EXPECT_TRUE(container->read(totalXpStreamProvider).isLoading());
    ASSERT_TRUE(waitUntil([&] { return container->read(totalXpStreamProvider) == AsyncValue<qint64>::data(280); }));

    // A new level's stars change the star sum and, through it, the total.
    exec("INSERT INTO zuno_level_progress (level_id, stars_earned) VALUES (3, 2)", {}, {"zuno_level_progress"});
    ASSERT_TRUE(waitUntil([&] { return container->read(totalXpStreamProvider) == AsyncValue<qint64>::data(330); }));
    EXPECT_EQ(container->read(zunoStarsStreamProvider), AsyncValue<qint64>::data(6));

    // The first source in order that fails gives the error.
    exec("INSERT INTO ninja_progress (total_xp) VALUES (1)", {}, {"ninja_progress"});
    ASSERT_TRUE(waitUntil([&] { return container->read(totalXpStreamProvider).hasError(); }));
    EXPECT_TRUE(container->read(totalXpStreamProvider).errorMessage().contains("ninja_progress"));
}

TEST_F(ProgressProvidersTest, ALoadedLeaderboardGivesTheTotal)
{
    LeaderboardResponse board;
    board.currentUser.score = 777;
    auto container = makeContainer({overrideWithValue(globalLeaderboardProvider,
                                                      AsyncValue<std::optional<LeaderboardResponse>>::data(board))});
    EXPECT_EQ(container->read(totalXpStreamProvider), AsyncValue<qint64>::data(777));
}

TEST_F(ProgressProvidersTest, UserProvidersFollowOnlyTheSessionUserId)
{
    auto container = makeContainer();
    auto user = keep(*container, localUserProvider);
    auto level = keep(*container, playerLevelProvider);
    // Signed out: nothing and novice, at once.
    EXPECT_EQ(container->read(localUserProvider), AsyncValue<std::optional<AuthUser>>::data(std::nullopt));
    EXPECT_EQ(container->read(playerLevelProvider), AsyncValue<PlayerLevel>::data(PlayerLevel::novice));

    exec("INSERT INTO users (uid, email, display_name, avatar_key, age_category, age_range, institution_name) VALUES "
         "('u1', 'a@b.c', 'Ana', 'avatar_2', 'advanced', 'Challenger', 'Hill')",
         {}, {"users"});
    auto service = container->read(sessionLifecycleServiceProvider);
    service->setState(SessionState{SessionStatus::authenticating, "u1", false, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return container->read(localUserProvider).hasData(); }));
    const auto loaded = container->read(localUserProvider).value();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->displayName, "Ana");
    EXPECT_EQ(loaded->photoUrl, "avatar_2");
    EXPECT_EQ(loaded->institutionName, "Hill");
    ASSERT_TRUE(waitUntil([&] { return container->read(playerLevelProvider).hasData(); }));
    EXPECT_EQ(container->read(playerLevelProvider).value(), PlayerLevel::challenger);
    const int builds = observer->adds.value("localUserProvider");

    // Another status of the same user rebuilds nothing.
    service->setState(SessionState{SessionStatus::ready, "u1", false, std::nullopt});
    EXPECT_EQ(observer->adds.value("localUserProvider"), builds);
    EXPECT_TRUE(container->read(localUserProvider).hasData());

    // The row changes: the views follow; it goes away: nothing.
    exec("UPDATE users SET age_category = 'expert', age_range = 'Master' WHERE uid = 'u1'", {}, {"users"});
    ASSERT_TRUE(waitUntil([&] { return container->read(playerLevelProvider) == AsyncValue<PlayerLevel>::data(PlayerLevel::master); }));
    exec("DELETE FROM users WHERE uid = 'u1'", {}, {"users"});
    ASSERT_TRUE(waitUntil([&] { return container->read(localUserProvider) == AsyncValue<std::optional<AuthUser>>::data(std::nullopt); }));

    service->setState(SessionState::unauthenticated());
    EXPECT_EQ(observer->adds.value("localUserProvider"), builds + 1);
    EXPECT_EQ(container->read(playerLevelProvider), AsyncValue<PlayerLevel>::data(PlayerLevel::novice));
}
