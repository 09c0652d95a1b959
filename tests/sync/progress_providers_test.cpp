/*
 * Checks that the local-user and player-level providers follow the session's user id alone. Signed
 * out, they hold no user and novice at once. After a session names a uid, they load that user's
 * row from the users table and track later updates and deletes of it. AddCounter is handed to the
 * container as an observer and counts how often each provider is added, which shows whether a
 * session change rebuilt the provider.
 */
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"
#include "tests/sync/sync_fixture.h"

namespace {

struct AddCounter : ProviderObserver {
    QMap<QString, int> adds;
    void didAddProvider(const ProviderBase &p, const QString &) override { ++adds[p.name()]; }
};

class ProgressProvidersTest : public SyncFixture {
protected:
    // Builds the container with the counting observer attached, so every provider rebuild in a
    // test is counted.
    std::unique_ptr<ProviderContainer> makeContainer() { return SyncFixture::makeContainer({}, {observer}); }
    std::shared_ptr<AddCounter> observer = std::make_shared<AddCounter>();
};

} // namespace

TEST_F(ProgressProvidersTest, UserProvidersFollowOnlyTheSessionUserId)
{
    auto container = makeContainer();
    auto user = keep(*container, localUserProvider);
    auto level = keep(*container, playerLevelProvider);
    // Signed out: nothing and novice, at once.
    EXPECT_EQ(container->read(localUserProvider), AsyncValue<std::optional<AuthUser>>::data(std::nullopt));
    EXPECT_EQ(container->read(playerLevelProvider), AsyncValue<PlayerLevel>::data(PlayerLevel::novice));

    // age_category 'advanced' with age_range 'Challenger' yields PlayerLevel::challenger below,
    // and avatar_key surfaces as photoUrl.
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
    // Number of localUserProvider builds so far; later steps compare against it to tell a rebuild
    // from a plain refresh.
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

    // Signing out changes the user id, which adds the provider exactly once more and drops the
    // level back to novice.
    service->setState(SessionState::unauthenticated());
    EXPECT_EQ(observer->adds.value("localUserProvider"), builds + 1);
    EXPECT_EQ(container->read(playerLevelProvider), AsyncValue<PlayerLevel>::data(PlayerLevel::novice));
}
