/*
 * Tests the identity client against a fake identity service on a fake HTTP server, with an
 * in-memory key store and fake time shared by every client a test makes. The fixture builds each
 * client, listens to its user stream and records each report in `seen` as a uid or "none"; those
 * reports arrive only once `FakeTime::flush()` runs. Tests drive sign-up, sign-in, token refresh,
 * restore, sign-out and profile calls through `runTask`. They then check the current user, the
 * entry stored under `kStorageKey`, the requests the server recorded and the error codes thrown.
 * After each test the fixture's destructor checks that the captured log holds none of the listed
 * secret strings.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/platform/identity/identity_client.h"
#include "app/platform/identity/identity_error_codes.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/silent_server.h"
#include "tests/support/task_probe.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class IdentityClientTest : public ::testing::Test {
protected:
    // The log capture is cleared first so the destructor's check sees only what this test logged.
    IdentityClientTest() { LogCapture::clear(); }
    ~IdentityClientTest() override
    {
        // Runs after the test body, so every test is checked; the stream message names which
        // listed string leaked into the log.
        for (const char *secret : {"secret-pw", "idt-", "rt-", "test-api-key"})
            EXPECT_FALSE(LogCapture::contains(QString::fromLatin1(secret))) << secret;
    }

    // An empty `apiKey` makes an unconfigured client. Each call replaces the stored subscription,
    // and the listener appends to the same `seen` list.
    std::unique_ptr<IdentityClient> makeClient(QString apiKey = QStringLiteral("test-api-key"))
    {
        auto client = std::make_unique<IdentityClient>(IdentityClient::Config{
            identity.identityBaseUrl(), identity.tokenBaseUrl(), apiKey, keys, time, time});
        // A null user is recorded as "none", so the expected lists read as a sequence of sign-ins
        // and sign-outs.
        subscription = client->userChanges().listen([this](const std::optional<IdentityUser> &user) {
            seen << (user ? user->uid : QStringLiteral("none"));
        });
        return client;
    }
    // Returns the thrown `IdentityException` code, or "no error" when the task succeeds, so a
    // wrong outcome shows up as a readable mismatch instead of an uncaught throw; other exception
    // types still propagate.
    QString identityCode(QCoro::Task<IdentityUser> task)
    {
        try {
            runTask(std::move(task));
        } catch (const IdentityException &e) {
            return e.code();
        }
        return QStringLiteral("no error");
    }
    // Counts POSTs to the token path; tests use this number to tell whether an id token came from
    // a refresh.
    int refreshCount() const { return server.count(QStringLiteral("POST"), identity.tokenPath()); }

    FakeHttpServer server;
    // Declared after `server` because it registers its handlers on it, so `server` must be
    // constructed first.
    FakeIdentityService identity{server};
    // Shared with every client so tests can read or plant the raw stored entry through `entries`.
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    Subscription subscription;
    // Every user report from the most recently made client, in order, as uid or "none".
    QStringList seen;
};

TEST_F(IdentityClientTest, SignUpThenSignInKeepsTheUserRecordAndReportsIt)
{
    auto client = makeClient();
    const IdentityUser created = runTask(client->signUp(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    EXPECT_EQ(created.email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(created.providerIds, QStringList{QStringLiteral("password")});
    ASSERT_TRUE(created.creationTime.has_value());
    EXPECT_EQ(client->currentUser(), created);
    // The stored value is a JSON text whose "user" object carries the uid, so a later client can
    // restore from it.
    const QJsonObject entry = QJsonDocument::fromJson(keys->entries.value(IdentityClient::kStorageKey).toUtf8()).object();
    EXPECT_EQ(entry.value(QStringLiteral("user")).toObject().value(QStringLiteral("uid")).toString(), created.uid);
    // The request followed the service's protocol: key in the query, JSON body.
    const RecordedRequest signUp = server.requests(QStringLiteral("POST"), identity.operationPath(QStringLiteral("signUp"))).first();
    EXPECT_EQ(signUp.query.queryItemValue(QStringLiteral("key")), QStringLiteral("test-api-key"));
    EXPECT_TRUE(signUp.json().toObject().value(QStringLiteral("returnSecureToken")).toBool());

    // A second sign-in while a user is held first reports nobody.
    const IdentityUser again = runTask(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    EXPECT_EQ(again.uid, created.uid);
    // User reports are queued on fake time; without this flush `seen` would still be empty.
    FakeTime::flush();
    // The first "none" is the report for the fresh client with nothing stored; each sign-in then
    // adds its uid.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("none"), created.uid, QStringLiteral("none"), created.uid}));
}

TEST_F(IdentityClientTest, ServiceErrorsBecomeTheKnownIdentityCodes)
{
    identity.addAccount(QStringLiteral("taken@example.com"), QStringLiteral("secret-pw"));
    const QString disabled = identity.addAccount(QStringLiteral("off@example.com"), QStringLiteral("secret-pw"));
    identity.disable(disabled);
    auto client = makeClient();
    EXPECT_EQ(identityCode(client->signUp(QStringLiteral("taken@example.com"), QStringLiteral("secret-pw"))),
              QStringLiteral("email-already-in-use"));
    EXPECT_EQ(identityCode(client->signUp(QStringLiteral("new@example.com"), QStringLiteral("abc"))), QStringLiteral("weak-password"));
    EXPECT_EQ(identityCode(client->signInWithPassword(QStringLiteral("taken@example.com"), QStringLiteral("wrong-pw"))),
              QStringLiteral("invalid-credential"));
    EXPECT_EQ(identityCode(client->signInWithPassword(QStringLiteral("off@example.com"), QStringLiteral("secret-pw"))),
              QStringLiteral("user-disabled"));
    // None of the four failed attempts left a user signed in.
    EXPECT_FALSE(client->currentUser());

    struct Case {
        const char *reply;
        const char *code;
    };
    // A message with a " : " detail is matched on the part before it. An unknown message and a
    // body that is not JSON both become "internal-error".
    const Case cases[] = {
        {R"({"error":{"code":400,"message":"EMAIL_EXISTS"}})", "email-already-in-use"},
        {R"({"error":{"code":400,"message":"WEAK_PASSWORD : Password should be at least 6 characters"}})", "weak-password"},
        {R"({"error":{"code":400,"message":"INVALID_PASSWORD"}})", "invalid-credential"},
        {R"({"error":{"code":400,"message":"EMAIL_NOT_FOUND"}})", "user-not-found"},
        {R"({"error":{"code":400,"message":"TOO_MANY_ATTEMPTS_TRY_LATER : Access disabled"}})", "too-many-requests"},
        {R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key."}})", "invalid-api-key"},
        {R"({"error":{"code":400,"message":"SOMETHING_NEW"}})", "internal-error"},
        {"not json", "internal-error"},
    };
    for (const Case &c : cases) {
        const IdentityException e = IdentityErrorCodes::fromReplyBody(QByteArray(c.reply));
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << c.reply;
        // The service's text after the separator never reaches the exception message.
        EXPECT_FALSE(e.message().contains(QStringLiteral(" : "))) << "the service's detail is not shown";
    }
}

TEST_F(IdentityClientTest, ASignOutWhileASignInIsOnItsWayIsNotUndoneByTheReply)
{
    identity.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    identity.addGoogleIdentity(QStringLiteral("google-id-token"), QStringLiteral("gina@example.com"), QStringLiteral("Gina"));
    struct Case {
        const char *operation;
        std::function<QCoro::Task<IdentityUser>(IdentityClient &)> signIn;
    };
    const Case cases[] = {
        {"signInWithPassword",
         [](IdentityClient &c) { return c.signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")); }},
        {"signUp", [](IdentityClient &c) { return c.signUp(QStringLiteral("new@example.com"), QStringLiteral("secret-pw")); }},
        {"signInWithIdp",
         [](IdentityClient &c) { return c.signInWithGoogle(GoogleCredential{QStringLiteral("access"), QStringLiteral("google-id-token")}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        auto client = makeClient();
        // The learner signs out while the request is at the service, before its reply comes back.
        const QString path = identity.operationPath(QString::fromLatin1(c.operation));
        // The handler fires while the request is at the fake service; it ignores other paths, so
        // only the case's own sign-in request triggers the sign-out.
        QMetaObject::Connection during = QObject::connect(&server, &FakeHttpServer::requestReceived, [&](const RecordedRequest &r) {
            if (r.path != path)
                return;
            QCoro::Task<void> out = client->signOut(); // local only: done at once
            (void)out;
        });
        QString message;
        try {
            runTask(c.signIn(*client));
        } catch (const IdentityException &e) {
            message = e.message();
        }
        // Disconnected before the next case because the handler captures this iteration's `client`
        // by reference.
        QObject::disconnect(during);
        EXPECT_EQ(message, QStringLiteral("The sign-in was interrupted."));
        EXPECT_FALSE(client->currentUser());
        EXPECT_FALSE(keys->entries.contains(IdentityClient::kStorageKey));
        // After an interrupted sign-in, no lookup request for the account is sent.
        EXPECT_EQ(server.count(QStringLiteral("POST"), identity.operationPath(QStringLiteral("lookup"))), 0);
    }
}

TEST_F(IdentityClientTest, AGoogleSignInRefusedInsideAnOkReplyGetsAKnownCodeAndOurText)
{
    struct Case {
        QJsonObject reply;
        const char *code;
        const char *message;
    };
    const Case cases[] = {
        // The address belongs to a password account.
        {QJsonObject{{QStringLiteral("needConfirmation"), true},
                     {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                     {QStringLiteral("providerId"), QStringLiteral("google.com")}},
         "account-exists-with-different-credential", "This email already has an account. Sign in with your password."},
        {QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED")}},
         "credential-already-in-use", "This Google account is already linked to another account."},
    };
    for (const Case &c : cases) {
        // Replaces the signInWithIdp handler with a 200 reply that refuses inside its body; a
        // fresh client per case keeps state apart.
        server.on(QStringLiteral("POST"), identity.operationPath(QStringLiteral("signInWithIdp")), FakeReply::json(200, c.reply));
        auto client = makeClient();
        try {
            runTask(client->signInWithGoogle(GoogleCredential{QStringLiteral("access"), QStringLiteral("google-id-token")}));
            // Reached only if the refusal was accepted as a sign-in.
            ADD_FAILURE() << "signed in";
        } catch (const IdentityException &e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(client->currentUser());
    }
}

TEST_F(IdentityClientTest, AnIdTokenNearItsExpiryIsRefreshedOnce)
{
    identity.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    auto client = makeClient();
    runTask(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    // `false` asks for the held token without forcing a refresh.
    const QString first = *runTask(client->idToken(false));
    EXPECT_EQ(refreshCount(), 0);

    // Tokens here last an hour, so 54 minutes in leaves 6 minutes, outside the refresh margin.
    time->advance(54min); // 6 minutes left: still good
    EXPECT_EQ(*runTask(client->idToken(false)), first);
    EXPECT_EQ(refreshCount(), 0);

    // At 56 minutes, 4 minutes remain, inside the margin, so this call refreshes; the margin lies
    // between 4 and 6 minutes.
    time->advance(2min); // 4 minutes left: refreshed
    const QString second = *runTask(client->idToken(false));
    EXPECT_NE(second, first);
    EXPECT_EQ(identity.uidForIdToken(second), client->currentUser()->uid);
    // The new token is then held, so a second call makes no further refresh and the count stays 1.
    EXPECT_EQ(*runTask(client->idToken(false)), second);
    EXPECT_EQ(refreshCount(), 1);
    const RecordedRequest refresh = server.requests(QStringLiteral("POST"), identity.tokenPath()).first();
    EXPECT_TRUE(refresh.header("content-type").startsWith("application/x-www-form-urlencoded"));
    // The refresh is sent form-encoded, not as JSON like the other operations.
    EXPECT_TRUE(refresh.body.startsWith("grant_type=refresh_token&refresh_token="));
}

TEST_F(IdentityClientTest, ARejectedRefreshSignsOutLocally)
{
    const QString uid = identity.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    auto client = makeClient();
    runTask(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    identity.revokeRefreshTokens(uid);
    // `true` forces a refresh; the service rejects the revoked refresh token and the call throws.
    EXPECT_THROW(runTask(client->idToken(true)), IdentityException);
    EXPECT_FALSE(client->currentUser());
    // A rejected refresh clears both the in-memory user and the stored entry.
    EXPECT_FALSE(keys->entries.contains(IdentityClient::kStorageKey));
    FakeTime::flush();
    EXPECT_EQ(seen.last(), QStringLiteral("none"));
}

TEST_F(IdentityClientTest, RestoreAtConstructionNeedsNoNetwork)
{
    // Nothing stored.
    EXPECT_FALSE(makeClient()->currentUser());

    // A valid entry: the user is back at once, and the first token comes from a refresh.
    identity.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    IdentityUser user;
    {
        // The scope destroys this client before the restore, so only the key store carries the
        // sign-in across.
        auto first = makeClient();
        user = runTask(first->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    }
    // Cleared so the check below sees only requests made by the restoring client.
    server.clearRequests();
    auto restored = makeClient();
    EXPECT_EQ(restored->currentUser(), user);
    EXPECT_TRUE(server.requests().isEmpty());
    FakeTime::flush();
    EXPECT_EQ(seen.last(), user.uid);
    EXPECT_TRUE(identity.uidForIdToken(*runTask(restored->idToken(false))).has_value());
    EXPECT_EQ(refreshCount(), 1);

    // A damaged entry is removed with a warning.
    for (const QString &damaged : {QStringLiteral("{not json"), QStringLiteral(R"({"refreshToken":"rt","user":{}})")}) {
        // One case is not JSON and the other is JSON whose user object lacks its fields; both must
        // be rejected.
        keys->entries.insert(IdentityClient::kStorageKey, damaged);
        // Cleared per case so the warning check cannot pass on the previous case's log line.
        LogCapture::clear();
        EXPECT_FALSE(makeClient()->currentUser());
        EXPECT_FALSE(keys->entries.contains(IdentityClient::kStorageKey));
        EXPECT_TRUE(LogCapture::contains(QStringLiteral("IdentityClient: the stored sign-in is damaged")));
    }
}

TEST_F(IdentityClientTest, SignOutNeverTouchesTheNetwork)
{
    identity.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    auto client = makeClient();
    runTask(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    server.clearRequests();
    runTask(client->signOut());
    EXPECT_FALSE(client->currentUser());
    EXPECT_FALSE(keys->entries.contains(IdentityClient::kStorageKey));
    // A signed-out client returns no token instead of throwing.
    EXPECT_EQ(runTask(client->idToken(false)), std::nullopt);
    FakeTime::flush();
    EXPECT_EQ(seen.last(), QStringLiteral("none"));
}

TEST_F(IdentityClientTest, WithoutAnApiKeyEveryOperationFailsWithoutARequest)
{
    auto client = makeClient(QString());
    // An empty API key is caught before any request is built.
    EXPECT_FALSE(client->isConfigured());
    EXPECT_EQ(identityCode(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"))),
              QStringLiteral("invalid-api-key"));
    EXPECT_THROW(runTask(client->sendPasswordResetEmail(QStringLiteral("ada@example.com"))), IdentityException);
    // Neither failing call reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(IdentityClientTest, ProfileUpdateReloadAndDeletion)
{
    identity.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    auto client = makeClient();
    const IdentityUser user = runTask(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    runTask(client->updateProfile(QStringLiteral("Ada"), QStringLiteral("avatar_03")));
    EXPECT_EQ(client->currentUser()->displayName, QStringLiteral("Ada"));
    EXPECT_EQ(identity.account(user.uid)->photoUrl, QStringLiteral("avatar_03"));
    const IdentityUser reloaded = runTask(client->reload());
    EXPECT_EQ(reloaded.photoUrl, QStringLiteral("avatar_03"));
    FakeTime::flush();
    // Two reports of the uid: one from the sign-in and one from the profile change.
    EXPECT_EQ(seen.count(user.uid), 2) << "the profile change is reported";

    // Credentials of another account do not re-authenticate this one.
    identity.addAccount(QStringLiteral("bob@example.com"), QStringLiteral("other-pw"));
    // Credentials that are valid for a different account still throw.
    EXPECT_THROW(runTask(client->reauthenticateWithPassword(QStringLiteral("bob@example.com"), QStringLiteral("other-pw"))),
                 IdentityException);
    runTask(client->reauthenticateWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));

    runTask(client->sendPasswordResetEmail(QStringLiteral("ada@example.com")));
    EXPECT_EQ(identity.passwordResetMails(), QStringList{QStringLiteral("ada@example.com")});

    runTask(client->deleteUser());
    // Deletion removes the account at the service and signs out locally.
    EXPECT_FALSE(identity.account(user.uid));
    EXPECT_FALSE(client->currentUser());
}

// A request goes with its client: disposed or destroyed, the client closes the connection of the request in
// flight, and its caller's wait ends as cancelled instead of lasting as long as the server keeps silent.
TEST_F(IdentityClientTest, ARequestInFlightEndsWithItsClient)
{
    // Runs once ending the client with `dispose()` and once by destroying it; both must cancel the
    // pending request.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "disposed");
        // Accepts connections and reads requests but never replies, so only the client's own
        // ending can finish the wait.
        SilentServer silent;
        auto client = std::make_unique<IdentityClient>(
            IdentityClient::Config{silent.baseUrl(), silent.baseUrl(), QStringLiteral("test-api-key"), keys, time, time});
        // Starts the sign-in without waiting for it, so the test can act while it is pending.
        TaskProbe<IdentityUser> signingIn(client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
        // Waits until the request has arrived, so the cancel happens with a connection open.
        ASSERT_TRUE(waitUntil([&] { return silent.received().contains("signInWithPassword"); }));
        ASSERT_FALSE(signingIn.done());

        if (destroyed)
            client.reset();
        else
            client->dispose();
        // Checked right after the reset or dispose, with no waiting, so ending the client
        // completes the caller's task at once.
        ASSERT_TRUE(signingIn.done()) << "the caller's wait ends with the client";
        try {
            signingIn.rethrow();
            ADD_FAILURE() << "no error";
        } catch (const HttpClientException &e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::cancel);
        }
        // Every connection the silent server accepted must be closed within 3 seconds.
        EXPECT_TRUE(waitUntil([&] { return silent.closed() == silent.connections(); }, 3s)) << "the connection is closed";
        // Only the disposed case still has a client.
        if (client) {
            EXPECT_THROW(runTask(client->sendPasswordResetEmail(QStringLiteral("ada@example.com"))), HttpClientException)
                << "a disposed client refuses new requests";
        }
    }
}

} // namespace

