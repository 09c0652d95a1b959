/*
 * Tests APIClient against a local fake HTTP server, with a fake clock, fake identity sign-in, an
 * in-memory key store and captured logs. The fixture builds a TokenManager over those fakes and a
 * PreferencesStore in a temporary directory, and client() makes an APIClient whose update callback
 * feeds the fixture's AppUpdateGate. Tests drive calls through runTask or TaskProbe, then check
 * the requests the server recorded, the HttpClientException raised, session state and the log.
 * After every test the destructor checks that neither token nor the PIN reached the log. The last
 * tests route calls through exceptionWrapper and check the Failure it returns.
 */
#include "app/core/api/api_client.h"
#include "app/core/services/app_update_gate.h"
#include "app/core/utils/exception_wrapper.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/support/unresponsive_port.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Serves as the pupil session's token and is one of the secrets the destructor looks for in the
// log.
const QString kPupilToken = QStringLiteral("pupil-token-abc");

class APIClientTest : public ::testing::Test {
protected:
    // Depends on member order: dir is declared before prefs, and keys, identity and time before
    // tokens, so each is built before it is used here.
    APIClientTest()
        : prefs(dir.filePath(QStringLiteral("prefs.json"))),
          tokens(std::make_shared<TokenManager>(keys, identity, time, [this]() { return &prefs; }))
    {
    }
    ~APIClientTest() override
    {
        // Whatever a test did, no token or PIN reaches the log.
        for (const QString &secret : {identity->token, identity->refreshedToken, kPupilToken, QStringLiteral("4321")})
            EXPECT_FALSE(LogCapture::contains(secret)) << secret.toStdString();
    }

    // withTokens false gives a public client with no TokenManager; withBuildInfo false drops the
    // version and platform; an empty baseUrl means the fake server.
    std::unique_ptr<APIClient> client(bool withTokens = true, bool withBuildInfo = true, QString baseUrl = {})
    {
        // The update callback forwards the server's optional minimum version into gate.require,
        // which is how the gate tests observe a 426.
        return std::make_unique<APIClient>(APIClient::Options{
            baseUrl.isEmpty() ? server.baseUrl() : baseUrl,
            withBuildInfo ? std::optional<AppBuildInfo>(AppBuildInfo{QStringLiteral("1.1.9"), QStringLiteral("windows")}) : std::nullopt,
            [this](std::optional<QString> v) { gate.require(std::move(v)); },
            withTokens ? tokens : nullptr,
            time,
            time,
        });
    }
    // Starts a pupil session with kPupilToken and waits for it, so later requests carry that
    // bearer.
    void signInPupil() { runTask(tokens->saveStudentSession(kPupilToken, false, QStringLiteral("p1"))); }
    // Returns the HttpClientException the call throws; a call that throws nothing turns into
    // runtime_error so the test fails, and any other exception type passes straight through.
    static HttpClientException errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const HttpClientException &e) {
            return e;
        }
        throw std::runtime_error("no HttpClientException");
    }

    FakeHttpServer server;
    QTemporaryDir dir;
    PreferencesStore prefs;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<TokenManager> tokens;
    // Raised only through the client's callback; state() stays empty until then.
    AppUpdateGate gate;
};

TEST_F(APIClientTest, SendsVersionAuthAndJsonHeadersAndDecodesTheReply)
{
    // Signing in gives the fake identity the first personal token, which the authorization check
    // below expects.
    identity->signIn();
    server.on(QStringLiteral("POST"), QStringLiteral("/items"), FakeReply::json(201, QJsonObject{{"id", 7}}));
    auto api = client();
    const QJsonValue reply = runTask(api->post(QStringLiteral("/items"), QJsonObject{{"name", "x"}}));
    EXPECT_EQ(reply, QJsonValue(QJsonObject{{"id", 7}}));

    // QList::value yields an empty request when none was recorded, so a missing request fails the
    // checks rather than crashing.
    const RecordedRequest seen = server.requests().value(0);
    EXPECT_EQ(seen.header("x-app-version"), "1.1.9");
    EXPECT_EQ(seen.header("x-platform"), "windows");
    EXPECT_EQ(seen.header("authorization"), "Bearer firebase-token-1");
    EXPECT_EQ(seen.header("content-type"), "application/json");
    EXPECT_EQ(seen.header("accept"), "application/json");
    EXPECT_EQ(seen.json(), QJsonValue(QJsonObject{{"name", "x"}}));
}

TEST_F(APIClientTest, QueryTextRepliesAndEmptyReplies)
{
    server.on(QStringLiteral("GET"), QStringLiteral("/text"), FakeReply::text(200, "plain words"));
    server.on(QStringLiteral("DELETE"), QStringLiteral("/items/3"), FakeReply::empty(204));
    auto api = client();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("week"), QStringLiteral("2026-W10"));
    // A text reply comes back as a JSON string value.
    EXPECT_EQ(runTask(api->get(QStringLiteral("/text"), query)), QJsonValue(QStringLiteral("plain words")));
    EXPECT_EQ(server.requests().value(0).query.queryItemValue(QStringLiteral("week")), QStringLiteral("2026-W10"));
    // User text reaches a form-decoding server unchanged: '+', '&', '=', '%', '#' and non-ASCII included.
    const QString typed = QStringLiteral("A+B & C=D 100% #1 \u00e9cole/x?");
    QUrlQuery search;
    search.addQueryItem(QStringLiteral("q"), typed);
    // The path already carries ?page=2; the check below needs both that item and the search items
    // on the wire.
    runTask(api->get(QStringLiteral("/text?page=2"), search));
    const RecordedRequest sent = server.requests().value(1);
    EXPECT_EQ(sent.formValue(QStringLiteral("q")), typed) << sent.rawQuery.toStdString();
    EXPECT_EQ(sent.formValue(QStringLiteral("page")), QStringLiteral("2"));
    // A bare '+' would decode as a space on a form-decoding server, so it must go out as %2B.
    EXPECT_TRUE(sent.rawQuery.contains("%2B")) << sent.rawQuery.toStdString();
    // A 204 with no body decodes to JSON null.
    EXPECT_EQ(runTask(api->del(QStringLiteral("/items/3"))), QJsonValue(QJsonValue::Null));
}

TEST_F(APIClientTest, WithoutBuildInformationNoVersionHeadersAndNoGate)
{
    server.on(QStringLiteral("GET"), QStringLiteral("/old"), FakeReply::error(426, QStringLiteral("UPGRADE"), QStringLiteral("update")));
    // No build info: the 426 still throws, but no version headers go out and the gate stays down.
    auto api = client(true, false);
    EXPECT_THROW(runTask(api->get(QStringLiteral("/old"))), HttpClientException);
    EXPECT_FALSE(server.requests().value(0).hasHeader("x-app-version"));
    EXPECT_FALSE(server.requests().value(0).hasHeader("x-platform"));
    EXPECT_FALSE(gate.state());
}

TEST_F(APIClientTest, UpgradeRequiredRaisesTheGateAndStillFails)
{
    struct Case {
        const char *name;
        FakeReply reply;
        std::optional<QString> minVersion;
    };
    // Only a string minVersion reaches the gate; a number, a missing field or a non-JSON body each
    // raise it with no version.
    const QList<Case> cases = {
        {"with minVersion", FakeReply::error(426, QStringLiteral("APP_OUTDATED"), QStringLiteral("Update"), {{"minVersion", "1.2.0"}}), QStringLiteral("1.2.0")},
        {"without details", FakeReply::error(426, QStringLiteral("APP_OUTDATED"), QStringLiteral("Update")), std::nullopt},
        {"minVersion as number", FakeReply::error(426, QStringLiteral("APP_OUTDATED"), QStringLiteral("Update"), {{"minVersion", 2}}), std::nullopt},
        {"not json", FakeReply::text(426, "upgrade"), std::nullopt},
    };
    auto api = client();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Called before each case so that each assertion sees only that case's outcome.
        gate.retry();
        server.on(QStringLiteral("GET"), QStringLiteral("/x"), c.reply);
        const auto error = errorOf([&] { runTask(api->get(QStringLiteral("/x"))); });
        EXPECT_EQ(error.response()->statusCode, 426);
        // Even the plain-text 426 yields an apiError.
        ASSERT_TRUE(error.apiError());
        ASSERT_TRUE(gate.state());
        EXPECT_EQ(gate.state()->minVersion, c.minVersion);
    }
}

// Two 15-second connect windows: the first lapses and is retried once with a warning, and the
// second lapse fails the call.
TEST_F(APIClientTest, ConnectTimeoutIsRetriedOnceThenFails)
{
    UnresponsivePort port;
    ASSERT_TRUE(port.ready());
    auto api = client(true, true, port.baseUrl());
    TaskProbe<QJsonValue> call(api->get(QStringLiteral("/slow")));
    // One millisecond short of the connect time-out.
    time->advance(std::chrono::milliseconds(14999));
    EXPECT_FALSE(call.done());
    time->advance(std::chrono::milliseconds(1));
    // The retry starts asynchronously after the clock jump, so its warning is awaited instead of
    // checked at once.
    ASSERT_TRUE(waitUntil([&] { return !LogCapture::entries(LogLevel::warning).isEmpty(); }));
    EXPECT_FALSE(call.done()); // the second attempt is connecting
    time->advance(std::chrono::seconds(15));
    ASSERT_TRUE(waitUntil([&] { return call.done(); }));
    const auto error = errorOf([&] { call.rethrow(); });
    // After both attempts time out, the error is a connection time-out rather than a generic one.
    EXPECT_EQ(error.kind(), HttpErrorKind::connectionTimeout);
    int retryWarnings = 0;
    for (const auto &entry : LogCapture::entries(LogLevel::warning))
        retryWarnings += entry.message == QStringLiteral("Connect timed out on /slow; retrying once") ? 1 : 0;
    EXPECT_EQ(retryWarnings, 1);
    // The final failure is logged as offline.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("❌ [API] GET OFFLINE")));
}

TEST_F(APIClientTest, ASlowReplyIsNotAConnectTimeout)
{
    // The connect time-out ends once the request is written; a reply may take as long as it takes.
    server.on(QStringLiteral("GET"), QStringLiteral("/slow"), FakeReply::json(200, QJsonObject{{"ok", true}}).after(std::chrono::milliseconds(150)));
    auto api = client();
    // Baseline count of fake timers, so the wait below can tell when the connect timer has
    // stopped.
    const int timersBefore = time->activeTimers();
    TaskProbe<QJsonValue> call(api->get(QStringLiteral("/slow")));
    // The server can read the request before the client hears that it was sent: wait for both, so the
    // connect timer has stopped before the clock jumps.
    ASSERT_TRUE(waitUntil([&] {
        return server.count(QStringLiteral("GET"), QStringLiteral("/slow")) == 1 && time->activeTimers() == timersBefore;
    }));
    // Jumps well past the 15-second connect time-out; the call must still succeed.
    time->advance(std::chrono::seconds(60));
    ASSERT_TRUE(waitUntil([&] { return call.done(); }));
    call.rethrow();
    EXPECT_EQ(call.value(), QJsonValue(QJsonObject{{"ok", true}}));
    // A single request shows that no retry was made.
    EXPECT_EQ(server.count(QStringLiteral("GET"), QStringLiteral("/slow")), 1);
}

// One row of the 401 table: starting session, server replies, and the expected headers, sign-outs,
// pupil clearing and error.
struct UnauthorizedCase {
    const char *name;
    enum Session { none, personal, pupil } session;
    QString path;
    QList<FakeReply> replies;
    // Makes the fake identity's forced refresh return no token.
    bool refreshYieldsNone;
    QList<QByteArray> sentAuthorization; // per request the server saw
    bool personalSignedOut;
    bool pupilEnded;
    // With errorKind unknown this means success; with any other kind, an error that carries no
    // HTTP status, as in the cancelled row.
    std::optional<int> errorStatus; // none: the call succeeds
    QString errorCode;
    HttpErrorKind errorKind;
};

// A 401 carrying the given error code in a JSON error body.
FakeReply unauthorized(const QString &code) { return FakeReply::error(401, code, QStringLiteral("token problem")); }

TEST_F(APIClientTest, UnauthorizedTable)
{
    // p1 and p2 are the personal bearers before and after a forced refresh; s is the pupil's.
    const QByteArray p1 = "Bearer firebase-token-1", p2 = "Bearer firebase-token-2", s = "Bearer " + kPupilToken.toUtf8();
    const FakeReply ok = FakeReply::json(200, QJsonObject{{"ok", true}});
    using C = UnauthorizedCase;
    // An expired personal token is refreshed once (p1, then p2) and retried; a second expiry, an
    // invalid token or AUTH_REQUIRED signs out; any other code keeps the session. A pupil 401 ends
    // the pupil session with any code and no refresh, except on the institution sign-in path.
    const QList<C> cases = {
        {"expired personal token refreshed once", C::personal, "/items", {unauthorized("AUTH_EXPIRED_TOKEN"), ok}, false,
         {p1, p2}, false, false, std::nullopt, {}, HttpErrorKind::unknown},
        {"expired again after refresh signs out", C::personal, "/items", {unauthorized("AUTH_EXPIRED_TOKEN")}, false,
         {p1, p2}, true, false, 401, "AUTH_EXPIRED_TOKEN", HttpErrorKind::badResponse},
        {"no fresh token: cancelled, no sign-out", C::personal, "/items", {unauthorized("AUTH_EXPIRED_TOKEN")}, true,
         {p1}, false, false, std::nullopt, {}, HttpErrorKind::cancel},
        {"invalid personal token signs out at once", C::personal, "/items", {unauthorized("AUTH_INVALID_TOKEN")}, false,
         {p1}, true, false, 401, "AUTH_INVALID_TOKEN", HttpErrorKind::badResponse},
        {"auth required signs out", C::personal, "/items", {unauthorized("AUTH_REQUIRED")}, false,
         {p1}, true, false, 401, "AUTH_REQUIRED", HttpErrorKind::badResponse},
        {"other personal 401 keeps the session", C::personal, "/items", {unauthorized("WRONG_PASSWORD")}, false,
         {p1}, false, false, 401, "WRONG_PASSWORD", HttpErrorKind::badResponse},
        {"pupil token rejected with any code", C::pupil, "/items", {unauthorized("WHATEVER")}, false,
         {s}, false, true, 401, "WHATEVER", HttpErrorKind::badResponse},
        {"pupil 401 without error body", C::pupil, "/items", {FakeReply::text(401, "no")}, false,
         {s}, false, true, 401, "HTTP_401", HttpErrorKind::badResponse},
        {"pupil 401 on institution sign-in keeps the session", C::pupil, "/auth/institution/login", {unauthorized("AUTH_INVALID_TOKEN")}, false,
         {s}, false, false, 401, "AUTH_INVALID_TOKEN", HttpErrorKind::badResponse},
        {"pupil expired token is not refreshed", C::pupil, "/items", {unauthorized("AUTH_EXPIRED_TOKEN")}, false,
         {s}, false, true, 401, "AUTH_EXPIRED_TOKEN", HttpErrorKind::badResponse},
        {"no token: nothing ends", C::none, "/items", {unauthorized("AUTH_INVALID_TOKEN")}, false,
         {QByteArray()}, false, false, 401, "AUTH_INVALID_TOKEN", HttpErrorKind::badResponse},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture runs every row, so the shared fakes and the pupil token are reset before
        // each case.
        identity->user.reset();
        identity->signOuts = 0;
        identity->refreshYieldsNone = c.refreshYieldsNone;
        runTask(tokens->clearStudentToken());
        if (c.session == C::personal)
            identity->signIn();
        if (c.session == C::pupil)
            signInPupil();
        int cleared = 0;
        // Counts pupil-session endings during this case only.
        Subscription sub = tokens->studentTokenCleared().listen([&](const std::monostate &) { ++cleared; });
        // So that sent holds only this case's requests.
        server.clearRequests();
        server.on(QStringLiteral("GET"), c.path, c.replies);
        auto api = client();

        std::optional<HttpClientException> error;
        try {
            runTask(api->get(c.path));
        } catch (const HttpClientException &e) {
            error = e;
        }
        // Lets pending work finish before sign-outs and clearings are counted.
        FakeTime::flush();

        QList<QByteArray> sent;
        for (const auto &r : server.requests())
            sent << r.header("authorization");
        // The no-token row expects one request with an empty authorization header.
        EXPECT_EQ(sent, c.sentAuthorization);
        EXPECT_EQ(identity->signOuts, c.personalSignedOut ? 1 : 0);
        EXPECT_EQ(cleared, c.pupilEnded ? 1 : 0);
        if (c.session == C::pupil) {
            EXPECT_EQ(tokens->hasStudentSession(), !c.pupilEnded);
        }
        // Success is expected exactly when the row has no status and kind unknown.
        if (!c.errorStatus && c.errorKind == HttpErrorKind::unknown) {
            EXPECT_FALSE(error);
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.errorKind);
        if (c.errorStatus) {
            EXPECT_EQ(error->response()->statusCode, *c.errorStatus);
            ASSERT_TRUE(error->apiError());
            EXPECT_EQ(error->apiError()->code, c.errorCode);
            // The exception's message is the server's error message.
            EXPECT_EQ(error->message(), error->apiError()->message);
        }
    }
}

TEST_F(APIClientTest, FlagsSetDuringARetryTravelBackWithTheRequest)
{
    // Connect time-out, then the retried request meets an expired personal token that a refresh does not cure:
    // the refresh happens once, and the caller gets the server's 401, not a second refresh's failure.
    identity->signIn();
    server.on(QStringLiteral("GET"), QStringLiteral("/items"), unauthorized(QStringLiteral("AUTH_EXPIRED_TOKEN")));
    auto api = client();
    TaskProbe<QJsonValue> call(api->get(QStringLiteral("/items")));
    // The first attempt times out while connecting and is retried; the retry meets the expired
    // token.
    time->advance(std::chrono::seconds(15)); // before the first attempt could be written
    ASSERT_TRUE(waitUntil([&] { return call.done(); }));
    const auto error = errorOf([&] { call.rethrow(); });
    EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
    ASSERT_TRUE(error.response());
    EXPECT_EQ(error.response()->statusCode, 401);
    // The token refresh is forced only once across both attempts.
    EXPECT_EQ(identity->calls.count(QStringLiteral("idToken(force)")), 1);
    int refreshed = 0;
    for (const auto &r : server.requests())
        refreshed += r.header("authorization") == "Bearer firebase-token-2" ? 1 : 0;
    EXPECT_EQ(refreshed, 1);
    // The refreshed token is still rejected, so the personal user is signed out.
    EXPECT_FALSE(identity->user);
}

TEST_F(APIClientTest, ALateRejectionOfAReplacedPupilTokenKeepsTheNewSession)
{
    signInPupil();
    // The handler replaces the pupil session while the old token's request is on the server.
    server.handle(QStringLiteral("GET"), QStringLiteral("/items"), [this](const RecordedRequest &) {
        // A new pupil signs in while the old token's request is on its way.
        (void)tokens->saveStudentSession(QStringLiteral("newer-token"), false, QStringLiteral("p2"));
        return unauthorized(QStringLiteral("AUTH_INVALID_TOKEN"));
    });
    auto api = client();
    EXPECT_THROW(runTask(api->get(QStringLiteral("/items"))), HttpClientException);
    // The rejection of the old token must not clear the newer session saved meanwhile.
    EXPECT_EQ(runTask(tokens->bearer()), (Bearer{TokenKind::student, QStringLiteral("newer-token")}));
}

TEST_F(APIClientTest, PublicClientNeverSendsATokenNorEndsASession)
{
    identity->signIn();
    server.on(QStringLiteral("GET"), QStringLiteral("/public"), unauthorized(QStringLiteral("AUTH_INVALID_TOKEN")));
    // A client with no TokenManager: neither the personal nor the pupil session's token is
    // attached.
    auto api = client(false);
    EXPECT_THROW(runTask(api->get(QStringLiteral("/public"))), HttpClientException);
    signInPupil();
    EXPECT_THROW(runTask(api->get(QStringLiteral("/public"))), HttpClientException);
    ASSERT_EQ(server.requests().size(), 2);
    for (const auto &r : server.requests())
        EXPECT_FALSE(r.hasHeader("authorization"));
    EXPECT_EQ(identity->signOuts, 0);
    // A 401 on the public client ends neither session.
    EXPECT_TRUE(tokens->hasStudentSession());
}

TEST_F(APIClientTest, ACallerGivenAuthorizationIsKept)
{
    identity->signIn();
    server.on(QStringLiteral("POST"), QStringLiteral("/link"), FakeReply::empty(204));
    auto api = client();
    // The caller's Authorization header must not be replaced by the signed-in user's bearer.
    runTask(api->post(QStringLiteral("/link"), QJsonObject{}, RequestOptions{.headers = {{QStringLiteral("Authorization"), QStringLiteral("Bearer own")}}, .receiveTimeout = {}}));
    EXPECT_EQ(server.requests().value(0).header("authorization"), "Bearer own");
}

TEST_F(APIClientTest, PathsThatCouldLeaveTheBaseUrlAreRefusedBeforeAnythingIsSent)
{
    identity->signIn();
    auto api = client();
    // Absolute URLs of any host and protocol-relative paths are all refused.
    for (const QString &path : {QStringLiteral("https://elsewhere.invalid/x"), QStringLiteral("//elsewhere.invalid/x"),
                                QStringLiteral("http://127.0.0.1:1/x")}) {
        SCOPED_TRACE(path.toStdString());
        const auto error = errorOf([&] { runTask(api->get(path)); });
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Refused request path")));
    }
    // A refused path produces no request at all.
    EXPECT_TRUE(server.requests().isEmpty());
    // A server-given id inside a path stays under the base URL.
    EXPECT_THROW(runTask(api->get(QStringLiteral("/users//elsewhere.invalid"))), HttpClientException);
    EXPECT_EQ(server.requests().value(0).path, QStringLiteral("/users//elsewhere.invalid"));
}

TEST_F(APIClientTest, UnreadableTokenRejectsTheRequestWithoutSendingIt)
{
    identity->signIn();
    // The token read fails, so the request is rejected before anything is sent.
    identity->failure = QStringLiteral("identity unavailable");
    auto api = client();
    const auto error = errorOf([&] { runTask(api->get(QStringLiteral("/items"))); });
    // A token that cannot be read counts as a connection error, which the repository guard below
    // maps to a network failure.
    EXPECT_EQ(error.kind(), HttpErrorKind::connectionError);
    EXPECT_EQ(error.message(), QStringLiteral("Failed to retrieve auth token: identity unavailable"));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("AuthInterceptor: could not read the auth token: identity unavailable")));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(APIClientTest, ClosedConnectionIsOfflineAndDisposeCancelsCallsInFlight)
{
    server.on(QStringLiteral("GET"), QStringLiteral("/drop"), FakeReply::closeConnection());
    server.on(QStringLiteral("GET"), QStringLiteral("/hang"), FakeReply::neverAnswer());
    auto api = client();
    // A connection closed without a reply is reported as a connection error.
    EXPECT_EQ(errorOf([&] { runTask(api->get(QStringLiteral("/drop"))); }).kind(), HttpErrorKind::connectionError);

    TaskProbe<QJsonValue> hanging(api->get(QStringLiteral("/hang")));
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("GET"), QStringLiteral("/hang")) == 1; }));
    // dispose cancels the request the server is holding open.
    api->dispose();
    ASSERT_TRUE(waitUntil([&] { return hanging.done(); }));
    EXPECT_EQ(errorOf([&] { hanging.rethrow(); }).kind(), HttpErrorKind::cancel);
    // Calls made after dispose fail with cancel as well.
    EXPECT_EQ(errorOf([&] { runTask(api->get(QStringLiteral("/hang"))); }).kind(), HttpErrorKind::cancel);
}

TEST_F(APIClientTest, LogsRedactSecretsAndNeverShowAuthBodies)
{
    signInPupil();
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/student/login"), FakeReply::json(200, QJsonObject{{"token", "t-from-server"}}));
    server.on(QStringLiteral("POST"), QStringLiteral("/classes"), FakeReply::json(200, QJsonObject{{"email", "kid@example.invalid"}}));
    auto api = client();
    // On the auth login path neither the request body (class code) nor the reply (server token) is
    // logged; only the method and path are.
    runTask(api->post(QStringLiteral("/auth/student/login"), QJsonObject{{"username", "kid"}, {"pin", "4321"}, {"classCode", "CLASS-77"}}));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("CLASS-77")));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("t-from-server")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("🚀 [API] REQUEST[POST] => PATH: /auth/student/login")));

    // Secret-looking keys are masked at any depth: PIN shows as ***, the password value is absent
    // and a harmless field such as age is logged as it is.
    runTask(api->post(QStringLiteral("/classes"), QJsonObject{{"groups", QJsonArray{QJsonObject{{"members", QJsonArray{QJsonObject{{"PIN", "4321"}, {"Password", "hunter2"}, {"age", 8}}}}}}}},
                      RequestOptions{.headers = {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + kPupilToken}}, .receiveTimeout = {}}));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("kid@example.invalid")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("\"PIN\": \"***\"")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("\"age\": 8")));
    // The caller's Authorization header appears in the log only as ***.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("\"Authorization\": \"***\"")));
    // The test never advances the fake clock, so the logged duration is 0ms.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("✅ [API] RESPONSE[POST 200] (0ms) => PATH: /classes")));
}

} // namespace

namespace {

TEST_F(APIClientTest, FailuresThroughTheRepositoryGuard)
{
    // The Retry-After value is padded with spaces and must still parse as 30.
    server.on(QStringLiteral("GET"), QStringLiteral("/busy"),
              FakeReply::text(503, "down for maintenance").withHeader("retry-after", " 30 "));
    server.on(QStringLiteral("GET"), QStringLiteral("/drop"), FakeReply::closeConnection());
    identity->signIn();
    auto api = client();
    // exceptionWrapper turns the thrown HttpClientException into an error result carrying a
    // Failure.
    const auto busy = runTask(exceptionWrapper([&]() { return api->get(QStringLiteral("/busy")); }, QStringLiteral("test.busy")));
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().kind, FailureKind::api);
    // A 503 without a JSON error body gets the code HTTP_503 and the generic message.
    EXPECT_EQ(busy.error().code, QStringLiteral("HTTP_503"));
    EXPECT_EQ(busy.error().message, QStringLiteral("Request failed"));
    EXPECT_EQ(busy.error().retryAfterSeconds, 30);
    // A failure through the guard is reported to the monitoring log.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("MonitoringService [Error]: ")));

    const auto dropped = runTask(exceptionWrapper([&]() { return api->get(QStringLiteral("/drop")); }, QStringLiteral("test.drop")));
    ASSERT_FALSE(dropped);
    // A closed connection maps to the network failure.
    EXPECT_EQ(dropped.error(), Failure::network());

    identity->failure = QStringLiteral("identity unavailable");
    const auto noToken = runTask(exceptionWrapper([&]() { return api->get(QStringLiteral("/busy")); }, QStringLiteral("test.token")));
    ASSERT_FALSE(noToken);
    // A token-read failure is also a network failure, like a dropped connection.
    EXPECT_EQ(noToken.error(), Failure::network());
}

// Lockouts may last up to 2^31 s; an int would read that as no hint at all.
TEST_F(APIClientTest, ALockoutOfTwoToTheThirtyFirstSecondsReachesTheFailureExactly)
{
    // 2^31, one more than the largest 32-bit int.
    constexpr qint64 kLockout = 2147483648LL;
    server.on(QStringLiteral("POST"), QStringLiteral("/lockout/body"),
              FakeReply::error(423, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Locked"),
                               QJsonObject{{"retryAfterSeconds", QJsonValue(kLockout)}}));
    server.on(QStringLiteral("POST"), QStringLiteral("/lockout/header"),
              FakeReply::error(423, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("Locked")).withHeader("retry-after", "2147483648"));
    // A public client, so no token is involved.
    auto api = client(false);
    // The hint arrives once in the JSON error body and once in the Retry-After header; both must
    // reach the Failure unchanged.
    for (const QString &path : {QStringLiteral("/lockout/body"), QStringLiteral("/lockout/header")}) {
        const auto locked = runTask(exceptionWrapper([&]() { return api->post(path, QJsonObject{}); }, QStringLiteral("test.lockout")));
        ASSERT_FALSE(locked) << path.toStdString();
        EXPECT_EQ(locked.error().code, QStringLiteral("ACCOUNT_LOCKED")) << path.toStdString();
        EXPECT_EQ(locked.error().retryAfterSeconds, std::optional<qint64>(kLockout)) << path.toStdString();
    }
}

} // namespace
