/*
 * Checks the home screen's total XP through a container built by the sync fixture. Without a
 * loaded leaderboard, the total is a sum over the progress tables, the quiz scores and the level
 * stars, and it follows later writes to them. An error from any one of those sources turns the
 * total into an error. When the leaderboard is overridden as loaded, its current user's score is
 * the total.
 */
#include "app/core/providers/progress_providers.h"
#include "app/features/home/presentation/providers/total_xp_provider.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"
#include "tests/sync/sync_fixture.h"

namespace {

// The home's total over the real local tables and the fake back end's sync.
using TotalXpProviderTest = SyncFixture;

} // namespace

TEST_F(TotalXpProviderTest, TotalXpSumsTheLocalTablesUntilALeaderboardIsLoaded)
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
    // The first read comes before any source has answered, so the value is still loading.
    EXPECT_TRUE(container->read(totalXpStreamProvider).isLoading());
    // The expected values fit 100 + 50 + 30 from the tables, nothing from the NULL score, and 4
    // stars at 25 each; the 6 stars after the next insert give 330 the same way.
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

TEST_F(TotalXpProviderTest, ALoadedLeaderboardGivesTheTotal)
{
    LeaderboardResponse board;
    board.currentUser.score = 777;
    auto container = makeContainer({overrideWithValue(globalLeaderboardProvider,
                                                      AsyncValue<std::optional<LeaderboardResponse>>::data(board))});
    // No wait is needed: the overridden leaderboard is already loaded, so the first read gives its
    // score and the local tables play no part.
    EXPECT_EQ(container->read(totalXpStreamProvider), AsyncValue<qint64>::data(777));
}
