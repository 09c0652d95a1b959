/*
 * Tests the profile update path from UpdateProfileUseCase through ProfileRepositoryImpl to a fake
 * backend, the identity service and the local users table. The fixture creates and signs in one
 * account, then answers every PUT to /users/me with a fixed 200 after running the optional onPut
 * hook. useCase() builds a new repository each time from the fixture's api, db and identity, the
 * shared epoch, and a lambda over sessionUserId. Each test sets sessionUserId or onPut before
 * calling execute, then checks the request body, the account and the users rows.
 */
#include "app/features/profile/data/repositories/profile_repository_impl.h"
#include "app/features/profile/domain/usecases/update_profile_use_case.h"
#include "tests/support/account_backend.h"
#include "app/core/db/tables/users_companion.h"

#include <gtest/gtest.h>

namespace {

// Used to create the account, to sign in, and as the expected email of the row created from the
// account.
const QString kEmail = QStringLiteral("ada@example.com");

class ProfileRepositoryTest : public ::testing::Test, protected AccountBackend {
protected:
    // The account must exist before signInWithPassword, and the PUT handler is registered here so
    // that every test's request passes through onPut.
    ProfileRepositoryTest()
    {
        uid = service.addAccount(kEmail, QStringLiteral("secret-pw"), QStringLiteral("Ada"), QStringLiteral("avatar_01"));
        runTask(identity->signInWithPassword(kEmail, QStringLiteral("secret-pw")));
        // The handler runs onPut before it replies, so a test can change state while the request
        // is still in flight; the reply does not depend on the request body.
        backend.handle(QStringLiteral("PUT"), QStringLiteral("/users/me"), [this](const RecordedRequest &) {
            if (onPut)
                onPut();
            return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
        });
    }
    // The lambda reads sessionUserId when the repository calls it, so a value set in a test before
    // execute decides which users row is written.
    UpdateProfileUseCase useCase()
    {
        auto remote = std::make_shared<ProfileRemoteDataSource>(api);
        return UpdateProfileUseCase(std::make_shared<ProfileRepositoryImpl>(
            remote, db, identity, [this]() { return sessionUserId; }, epoch));
    }

    // Shared with every repository built by useCase(), so a bump from onPut is seen by the
    // repository handling that request.
    std::shared_ptr<SessionEpoch> epoch = std::make_shared<SessionEpoch>();
    std::optional<QString> sessionUserId;
    std::function<void()> onPut;
    QString uid;
};

TEST_F(ProfileRepositoryTest, WithoutAUsersRowOneIsCreatedWithTheAccountsFallbacks)
{
    const VoidResult result = runTask(useCase().execute(UpdateProfilePayload{.ageRange = QStringLiteral("Master")}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(backend.requests(QStringLiteral("PUT"), QStringLiteral("/users/me")).first().json().toObject(),
              (QJsonObject{{QStringLiteral("ageRange"), QStringLiteral("Master")}}));
    // No row existed, so the email, display name and avatar can only have come from the signed-in
    // account; the payload carried just ageRange.
    const User user = *row(uid);
    EXPECT_EQ(user.email, kEmail);
    EXPECT_EQ(user.displayName, QStringLiteral("Ada"));
    EXPECT_EQ(user.avatarKey, QStringLiteral("avatar_01"));
    EXPECT_EQ(user.ageRange, QStringLiteral("Master"));
}

TEST_F(ProfileRepositoryTest, ANameChangeReachesTheBackendTheAccountAndTheSessionUsersRow)
{
    sessionUserId = QStringLiteral("session-user");
    // A row already exists under the session's id, holding a different email and the old name.
    runTask(db->userDao().upsertUser(UsersCompanion::insert(*sessionUserId, QStringLiteral("s@example.com"), QStringLiteral("Old"))));
    ASSERT_TRUE(runTask(useCase().execute(UpdateProfilePayload{.displayName = QStringLiteral("New")})).has_value());
    EXPECT_EQ(backend.requests(QStringLiteral("PUT"), QStringLiteral("/users/me")).first().json().toObject(),
              (QJsonObject{{QStringLiteral("displayName"), QStringLiteral("New")}}));
    EXPECT_EQ(identity->currentUser()->displayName, QStringLiteral("New"));
    EXPECT_EQ(row(*sessionUserId)->displayName, QStringLiteral("New"));
    EXPECT_FALSE(row(uid)) << "the session's user id wins over the account's";
}

TEST_F(ProfileRepositoryTest, ASessionChangeDuringTheRequestSucceedsButChangesNothingLocally)
{
    // Bumped inside the PUT handler, after the request is sent and before its reply is handled.
    onPut = [this]() { epoch->bump(); };
    ASSERT_TRUE(runTask(useCase().execute(UpdateProfilePayload{.displayName = QStringLiteral("New"), .avatarKey = QStringLiteral("avatar_09")})).has_value());
    EXPECT_EQ(identity->currentUser()->displayName, QStringLiteral("Ada"));
    // The account's photoUrl still holds the old avatar, so the payload's avatarKey was not
    // applied either.
    EXPECT_EQ(service.account(uid)->photoUrl, QStringLiteral("avatar_01"));
    EXPECT_FALSE(row(uid));
}

TEST_F(ProfileRepositoryTest, ABackendFailureChangesNothingLocally)
{
    // The test expects this 400 reply to be the one the PUT receives, in place of the fixture's
    // 200.
    backend.on(QStringLiteral("PUT"), QStringLiteral("/users/me"), FakeReply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("Bad name")));
    const VoidResult result = runTask(useCase().execute(UpdateProfilePayload{.displayName = QStringLiteral("New")}));
    ASSERT_FALSE(result.has_value());
    // The failure carries the backend's message text rather than its error code.
    EXPECT_EQ(result.error().message, QStringLiteral("Bad name"));
    EXPECT_EQ(identity->currentUser()->displayName, QStringLiteral("Ada"));
    EXPECT_FALSE(row(uid));
}

TEST(UpdateProfilePayloadTest, WritesOnlyPresentFieldsInOrder)
{
    // An empty payload serializes to an empty object, so no key is sent with a null value.
    EXPECT_EQ(toJson(UpdateProfilePayload{}), QJsonObject{});
    const UpdateProfilePayload payload{.displayName = QStringLiteral("A"), .registrationStatus = QStringLiteral("completed")};
    // Only the two fields that were set become keys.
    EXPECT_EQ(toJson(payload).keys(), (QStringList{QStringLiteral("displayName"), QStringLiteral("registrationStatus")}));
    EXPECT_TRUE(toString(payload).startsWith(QStringLiteral("UpdateProfilePayload(displayName: A")));
}

} // namespace
