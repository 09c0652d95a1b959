/*
 * Tests AuthRepositoryImpl against the AccountBackend fakes: an identity service, a backend HTTP
 * server, a local row store and a key store. The cases cover offline behaviour, the texts of
 * sign-in failures, what a backend login posts and mirrors into the local row, the order of steps
 * in account deletion, and how Google sign-in fails. Each test starts with stubbed login and
 * delete routes. On teardown it checks that no secret text reached the captured logs.
 */
#include "app/features/auth/data/datasources/auth_remote_data_source.h"
#include "app/features/auth/data/repositories/auth_repository_impl.h"
#include "tests/support/account_backend.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_url_launcher.h"

#include <QJsonDocument>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("secret-pw");

class AuthRepositoryTest : public ::testing::Test, protected AccountBackend {
protected:
    AuthRepositoryTest()
    {
        // Cleared first so the teardown check sees only this test's log lines.
        LogCapture::clear();
        // The canned login reply carries registrationStatus "profile", which the login test reads
        // back from the repository's result.
        backend.on(QStringLiteral("POST"), QStringLiteral("/auth/login"),
                   FakeReply::json(200, QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("registrationStatus"), QStringLiteral("profile")}}}}));
        backend.on(QStringLiteral("DELETE"), QStringLiteral("/user/account"), FakeReply::json(200, QJsonObject{}));
    }
    ~AuthRepositoryTest() override
    {
        // The password, the API key and two token prefixes. "idt-" is the prefix of the bearer
        // token the backend receives (see the login test).
        for (const char *secret : {"secret-pw", "idt-", "rt-", "test-api-key"})
            EXPECT_FALSE(LogCapture::contains(QString::fromLatin1(secret))) << secret;
    }

    // With no DesktopGoogleSignIn, Google sign-in ends as a cancel.
    std::shared_ptr<AuthRepositoryImpl> makeRepository(std::shared_ptr<DesktopGoogleSignIn> google = nullptr)
    {
        auto remote = std::make_shared<AuthRemoteDataSource>(identity, api, std::move(google));
        return std::make_shared<AuthRepositoryImpl>(remote, db, network, nullptr);
    }
    QString signIn()
    {
        // Reuses an existing account, so signIn can run twice in one test without adding a
        // duplicate.
        const QString uid = service.accountByEmail(kEmail) ? service.accountByEmail(kEmail)->uid : service.addAccount(kEmail, kPassword);
        // Signs in through the identity client before the repository exists, so the repository
        // starts with a signed-in user.
        runTask(identity->signInWithPassword(kEmail, kPassword));
        return uid;
    }

    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
};

TEST_F(AuthRepositoryTest, OfflineEveryOperationButSignOutFailsWithoutARequest)
{
    const QString uid = signIn();
    auto repository = makeRepository();
    // Earlier requests are cleared, so the emptiness check below counts only the offline calls.
    backend.clearRequests();
    network->online = false;
    const Failure offline = Failure::network();
    // Each of these six calls must fail with the same network failure and send nothing.
    EXPECT_EQ(runTask(repository->loginToBackend({})).error(), offline);
    EXPECT_EQ(runTask(repository->signInWithEmail(kEmail, kPassword)).error(), offline);
    EXPECT_EQ(runTask(repository->signUpWithEmail(kEmail, kPassword)).error(), offline);
    EXPECT_EQ(runTask(repository->signInWithGoogle()).error(), offline);
    EXPECT_EQ(runTask(repository->sendPasswordResetEmail(kEmail)).error(), offline);
    EXPECT_EQ(runTask(repository->deleteAccount(kPassword)).error(), offline);
    EXPECT_TRUE(backend.requests().isEmpty());
    // Failing offline calls leave the session as it was.
    EXPECT_EQ(repository->currentUser()->uid, uid) << "still signed in";

    // Sign-out needs no network and always leaves the computer signed out.
    EXPECT_TRUE(runTask(repository->signOut()).has_value());
    EXPECT_FALSE(repository->currentUser());
    // Sign-out also removes the stored credentials from the key store.
    EXPECT_FALSE(keys->entries.contains(IdentityClient::kStorageKey));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(AuthRepositoryTest, SignInFailuresCarryThePlainTexts)
{
    service.addAccount(kEmail, kPassword);
    auto repository = makeRepository();
    EXPECT_EQ(runTask(repository->signInWithEmail(kEmail, QStringLiteral("wrong-pw"))).error(),
              Failure::auth(QStringLiteral("Incorrect email or password. Please try again.")));
    EXPECT_EQ(runTask(repository->signUpWithEmail(kEmail, kPassword)).error(),
              Failure::auth(QStringLiteral("An account already exists for this email address.")));
    EXPECT_TRUE(runTask(repository->signInWithEmail(kEmail, kPassword)).has_value());
    // Pending fake-time work is flushed before the auth-state stream's latest value is read.
    FakeTime::flush();
    FakeTime::flush();
    ASSERT_TRUE(repository->authStateChanges().value().has_value());
    EXPECT_EQ(repository->authStateChanges().value()->value().email, kEmail);
}

// One backend login step: the payload given, the JSON body the backend must receive, and whether
// the local row exists afterwards.
struct LoginCase {
    const char *name;
    LoginPayload payload;
    QJsonObject body;
    bool rowWritten;
    std::optional<QString> accountName;  // the identity account's display name afterwards
    std::optional<QString> accountPhoto; // its photo URL afterwards
};

TEST_F(AuthRepositoryTest, BackendLoginPostsTheGivenFieldsAndMirrorsThemLocally)
{
    const QString uid = signIn();
    auto repository = makeRepository();
    // The cases run in order on the same account and repository, so each one sees what the earlier
    // ones left. "nothing" posts {} and writes no row. "empty name" creates the row but leaves the
    // account's name unset. "avatar" keeps the name Ada from "basic info".
    const LoginCase cases[] = {
        {"nothing", {}, QJsonObject{}, false, std::nullopt, std::nullopt},
        {"empty name", LoginPayload{.displayName = QString()}, QJsonObject{{QStringLiteral("displayName"), QString()}}, true,
         std::nullopt, std::nullopt},
        {"basic info",
         LoginPayload{.displayName = QStringLiteral("Ada"), .email = kEmail, .ageRange = QStringLiteral("Novice"),
                      .ageCategory = QStringLiteral("beginner"), .registrationStatus = QStringLiteral("avatarSelection")},
         QJsonObject{{QStringLiteral("displayName"), QStringLiteral("Ada")}, {QStringLiteral("email"), kEmail},
                     {QStringLiteral("ageRange"), QStringLiteral("Novice")}, {QStringLiteral("ageCategory"), QStringLiteral("beginner")},
                     {QStringLiteral("registrationStatus"), QStringLiteral("avatarSelection")}},
         true, QStringLiteral("Ada"), std::nullopt},
        {"avatar",
         LoginPayload{.avatarKey = QStringLiteral("avatar_03"), .registrationStatus = QStringLiteral("completed")},
         QJsonObject{{QStringLiteral("avatarKey"), QStringLiteral("avatar_03")}, {QStringLiteral("registrationStatus"), QStringLiteral("completed")}},
         true, QStringLiteral("Ada"), QStringLiteral("avatar_03")},
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        const Result<QJsonValue> reply = runTask(repository->loginToBackend(c.payload));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->toObject().value(QStringLiteral("user")).toObject().value(QStringLiteral("registrationStatus")).toString(),
                  QStringLiteral("profile"));
        // Requests were cleared at the top of the loop, so first() is this case's post.
        const RecordedRequest sent = backend.requests(QStringLiteral("POST"), QStringLiteral("/auth/login")).first();
        EXPECT_EQ(sent.json().toObject(), c.body);
        EXPECT_TRUE(sent.header("authorization").startsWith("Bearer idt-"));
        EXPECT_EQ(row(uid).has_value(), c.rowWritten);
        EXPECT_EQ(identity->currentUser()->displayName, c.accountName);
        EXPECT_EQ(identity->currentUser()->photoUrl, c.accountPhoto);
        // Only a non-empty name or avatar key changes the identity account. For example, "empty
        // name" sets displayName to "" and so expects 0 lookups, while "basic info" expects 1.
        const bool changesAccount = (c.payload.displayName && !c.payload.displayName->isEmpty())
            || (c.payload.avatarKey && !c.payload.avatarKey->isEmpty());
        EXPECT_EQ(backend.count(QStringLiteral("POST"), service.operationPath(QStringLiteral("lookup"))), changesAccount ? 1 : 0)
            << "the account is reloaded after a change only";
    }
    // The row was created by the first write (with the account's e-mail) and patched by the later ones.
    const User user = *row(uid);
    // The "empty name" payload has no e-mail, so the row's e-mail comes from the account.
    // ageRange, set only in "basic info", survives the "avatar" patch.
    EXPECT_EQ(user.email, kEmail);
    EXPECT_EQ(user.displayName, QStringLiteral("Ada"));
    EXPECT_EQ(user.avatarKey, QStringLiteral("avatar_03"));
    EXPECT_EQ(user.ageRange, QStringLiteral("Novice"));
    EXPECT_EQ(user.registrationStatus, QStringLiteral("completed"));
}

TEST_F(AuthRepositoryTest, ANewRowTakesTheAccountsNameAndPhotoAsFallbacks)
{
    const QString uid = service.addAccount(kEmail, kPassword, QStringLiteral("Ada L"), QStringLiteral("avatar_07"));
    runTask(identity->signInWithPassword(kEmail, kPassword));
    auto repository = makeRepository();
    // The payload carries only ageRange, so the new row takes the name and photo from the account.
    ASSERT_TRUE(runTask(repository->loginToBackend(LoginPayload{.ageRange = QStringLiteral("Master")})).has_value());
    const User user = *row(uid);
    EXPECT_EQ(user.displayName, QStringLiteral("Ada L"));
    EXPECT_EQ(user.avatarKey, QStringLiteral("avatar_07"));
    EXPECT_EQ(user.ageRange, QStringLiteral("Master"));
    // registrationStatus has no fallback from the account.
    EXPECT_EQ(user.registrationStatus, std::nullopt);
}

TEST_F(AuthRepositoryTest, DeletionReauthenticatesByProviderThenDeletesTheBackendAccountFirst)
{
    auto repository = makeRepository();
    // Without a signed-in user the deletion fails before anything else.
    EXPECT_EQ(runTask(repository->deleteAccount(kPassword)).error(), Failure::server(QStringLiteral("User is not authenticated")));

    const QString uid = signIn();
    EXPECT_EQ(runTask(repository->deleteAccount(std::nullopt)).error(), Failure::server(QStringLiteral("Invalid credentials provided")));
    EXPECT_EQ(runTask(repository->deleteAccount(QStringLiteral("wrong-pw"))).error().kind, FailureKind::auth);
    // Neither failed re-authentication reached the backend, so re-authentication comes before the
    // backend deletion.
    EXPECT_EQ(backend.count(QStringLiteral("DELETE"), QStringLiteral("/user/account")), 0);

    // The backend refuses: the identity account stays.
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/user/account"), FakeReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom")));
    EXPECT_FALSE(runTask(repository->deleteAccount(kPassword)).has_value());
    EXPECT_TRUE(service.account(uid));

    backend.on(QStringLiteral("DELETE"), QStringLiteral("/user/account"), FakeReply::json(200, QJsonObject{}));
    // Once the backend agrees, the identity account is gone too and the repository is signed out.
    EXPECT_TRUE(runTask(repository->deleteAccount(kPassword)).has_value());
    EXPECT_FALSE(service.account(uid));
    EXPECT_FALSE(repository->currentUser());

    // Google-only account without a Google sign-in: the re-authentication counts as cancelled.
    const QString google = service.addAccount(QStringLiteral("g@example.com"), kPassword);
    runTask(identity->signInWithPassword(QStringLiteral("g@example.com"), kPassword));
    // Only the provider list changes here. The reload lets the client see it.
    service.setProviders(google, {QStringLiteral("google.com")});
    runTask(identity->reload());
    // The repository was built without a Google flow, so the re-authentication cannot run.
    EXPECT_EQ(runTask(repository->deleteAccount(std::nullopt)).error(), Failure::auth(QStringLiteral("Account deletion was cancelled")));

    // Apple-only: not supported here, and nothing is deleted.
    service.setProviders(google, {QStringLiteral("apple.com")});
    runTask(identity->reload());
    const Failure apple = runTask(repository->deleteAccount(std::nullopt)).error();
    EXPECT_EQ(apple.kind, FailureKind::auth);
    EXPECT_TRUE(apple.message.contains(QStringLiteral("not supported")));
    // The Apple-only account still exists after the refusal.
    EXPECT_TRUE(service.account(google));
}

TEST_F(AuthRepositoryTest, GoogleSignInWithoutTheFlowIsCancelledAndATakenPortIsANetworkFailure)
{
    EXPECT_EQ(runTask(makeRepository()->signInWithGoogle()).error(), Failure::auth(QStringLiteral("Sign in aborted by user")));
    // Listening on port 0 picks a free port, and occupant keeps holding it. The Google flow is
    // then given that same port and the test expects a network failure.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    auto google = std::make_shared<DesktopGoogleSignIn>(DesktopGoogleSignIn::Config{
        QStringLiteral("id"), QStringLiteral("secret"), QStringLiteral("https://consent.invalid/auth"),
        backend.baseUrl() + QStringLiteral("/token"), occupant.serverPort(), std::chrono::seconds(180), time, std::make_shared<RecordingUrlLauncher>()});
    EXPECT_EQ(runTask(makeRepository(google)->signInWithGoogle()).error(), Failure::network());
}

TEST_F(AuthRepositoryTest, GoogleSignInWithoutABrowserSaysSoInsteadOfACancel)
{
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    // The launcher reports that the browser could not be opened.
    launcher->result = false;
    auto google = std::make_shared<DesktopGoogleSignIn>(DesktopGoogleSignIn::Config{
        QStringLiteral("id"), QStringLiteral("secret"), QStringLiteral("https://consent.invalid/auth"),
        backend.baseUrl() + QStringLiteral("/token"), 0, std::chrono::seconds(180), time, launcher});
    // A browser that will not open gets its own message, not the "Sign in aborted by user" cancel.
    EXPECT_EQ(runTask(makeRepository(google)->signInWithGoogle()).error(),
              Failure::auth(QStringLiteral("The web browser could not be opened to sign in with Google. "
                                           "Check that a web browser is installed, then try again.")));
}

} // namespace
