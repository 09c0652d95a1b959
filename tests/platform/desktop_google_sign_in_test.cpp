/*
 * Drives DesktopGoogleSignIn through a whole loopback sign-in against a fake token server, a
 * recording URL launcher, fake time and a real local browser client. The fixture records every
 * token-endpoint form and, on teardown, checks that no test value reached the log and every
 * exchange carried a code verifier. start() runs credential() as a guarded coroutine that fills a
 * shared Pending; browse() plays the browser's redirect to the loopback port. The tests cover
 * callback filtering and PKCE, the 180-second timeout, launcher and port failures, fresh state per
 * attempt, and cancelling an in-flight exchange.
 */
#include "app/core/utils/guarded_zone.h"
#include "app/core/exceptions/app_exception.h"
#include "app/platform/identity/desktop_google_sign_in.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/run_task.h"
#include "tests/support/silent_server.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

quint16 freePort()
{
    // Binding to port 0 makes the system pick a free port; the probe closes when it goes out of
    // scope, leaving that port for the sign-in to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Shared between the test and the coroutine started by start(); `done` is set once the coroutine
// ends, whether through `result` or `error`.
struct Pending {
    bool done = false;
    std::optional<GoogleCredential> result;
    std::exception_ptr error;
};

class DesktopGoogleSignInTest : public ::testing::Test {
protected:
    DesktopGoogleSignInTest()
    {
        LogCapture::clear();
        // Only the code "good-code" is exchanged for tokens; any other code gets a 400
        // `invalid_grant`, which lets a test send a callback that reaches the endpoint but fails.
        google.handle(QStringLiteral("POST"), QStringLiteral("/token"), [this](const RecordedRequest &request) {
            const QUrlQuery form(QString::fromUtf8(request.body));
            exchanges << form;
            if (form.queryItemValue(QStringLiteral("code")) != QStringLiteral("good-code"))
                return FakeReply::json(400, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")}});
            return FakeReply::json(200, QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-1")},
                                                    {QStringLiteral("id_token"), QStringLiteral("google-id-1")},
                                                    {QStringLiteral("token_type"), QStringLiteral("Bearer")}});
        });
    }
    ~DesktopGoogleSignInTest() override
    {
        // Runs after every test: none of the code, client secret or issued tokens may show up in
        // captured log output.
        for (const char *secret : {"good-code", "client-secret-1", "access-1", "google-id-1"})
            EXPECT_FALSE(LogCapture::contains(QString::fromLatin1(secret))) << secret;
        for (const QUrlQuery &exchange : exchanges)
            EXPECT_FALSE(exchange.queryItemValue(QStringLiteral("code_verifier")).isEmpty());
    }

    DesktopGoogleSignIn makeSignIn(quint16 port)
    {
        // The consent address is on the reserved `.invalid` domain, so nothing is fetched from it;
        // the launcher only records it. The 180s value is the wait the timeout test measures.
        return DesktopGoogleSignIn(DesktopGoogleSignIn::Config{QStringLiteral("client-1"), QStringLiteral("client-secret-1"),
                                                               QStringLiteral("https://consent.invalid/auth"),
                                                               google.baseUrl() + QStringLiteral("/token"), port, 180s,
                                                               time, launcher});
    }
    std::shared_ptr<Pending> start(DesktopGoogleSignIn &signIn)
    {
        auto pending = std::make_shared<Pending>();
        // The lambda holds `signIn` by reference, so the sign-in must outlive the task; `pending`
        // is held by value and so stays alive after start() returns.
        spawnGuarded([&signIn, pending]() -> QCoro::Task<void> {
            try {
                pending->result = co_await signIn.credential();
            } catch (...) {
                pending->error = std::current_exception();
            }
            pending->done = true;
        });
        return pending;
    }
    // The browser calling the loopback address with `query`; yields the page it got.
    QByteArray browse(quint16 port, const QString &query)
    {
        QNetworkReply *reply = browser.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/?%2").arg(port).arg(query))));
        EXPECT_TRUE(waitUntil([reply]() { return reply->isFinished(); }));
        // deleteLater only schedules deletion, so the readAll on the next line still reads a live
        // reply.
        reply->deleteLater();
        return reply->readAll();
    }
    QString consentParam(int index, const QString &name) const
    {
        // Reads a parameter from the consent URL the launcher recorded at position `index`, one
        // entry per launched attempt.
        return QUrlQuery(launcher->opened.at(index)).queryItemValue(name, QUrl::FullyDecoded);
    }

    FakeHttpServer google;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    QNetworkAccessManager browser;
    QList<QUrlQuery> exchanges;
};

TEST_F(DesktopGoogleSignInTest, OnlyTheMatchingStateWithACodeIsExchanged)
{
    const quint16 port = freePort();
    DesktopGoogleSignIn signIn = makeSignIn(port);
    EXPECT_TRUE(signIn.isConfigured());
    auto pending = start(signIn);
    // The consent page opens only after the loopback listener is up, so a recorded URL also means
    // the port is bound.
    ASSERT_TRUE(waitUntil([this]() { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(consentParam(0, QStringLiteral("redirect_uri")), QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(consentParam(0, QStringLiteral("scope")), QStringLiteral("openid email profile"));
    EXPECT_EQ(consentParam(0, QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(consentParam(0, QStringLiteral("access_type")), QStringLiteral("offline"));
    const QString state = consentParam(0, QStringLiteral("state"));

    // Wrong state, no state, no code, and a code the exchange refuses: each gets the page; the wait goes on.
    const QString misses[] = {QStringLiteral("state=other&code=good-code"), QStringLiteral("code=good-code"),
                              QStringLiteral("state=") + state + QStringLiteral("&error=access_denied"),
                              QStringLiteral("state=") + state + QStringLiteral("&code=bad-code"), QStringLiteral("")};
    // Every miss still gets the closing page, and the attempt keeps waiting for a matching
    // callback.
    for (const QString &query : misses) {
        EXPECT_TRUE(browse(port, query).contains("You can close this window")) << query.toStdString();
        EXPECT_FALSE(pending->done) << query.toStdString();
    }
    // Of the five misses, only the bad code carries the matching state and a code, so it is the
    // one form in `exchanges`.
    EXPECT_EQ(exchanges.size(), 1) << "only the matching callback reached the token endpoint";

    browse(port, QStringLiteral("state=") + state + QStringLiteral("&code=good-code"));
    ASSERT_TRUE(waitUntil([&]() { return pending->done; }));
    ASSERT_FALSE(pending->error);
    EXPECT_EQ(pending->result, (GoogleCredential{QStringLiteral("access-1"), QStringLiteral("google-id-1")}));

    const QUrlQuery exchange = exchanges.last();
    const QString verifier = exchange.queryItemValue(QStringLiteral("code_verifier"), QUrl::FullyDecoded);
    // S256 check: SHA-256 of the verifier sent at exchange time, base64url-encoded without
    // padding, must equal the challenge in the consent URL.
    const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    EXPECT_EQ(challenge, consentParam(0, QStringLiteral("code_challenge")));
    EXPECT_EQ(exchange.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
    EXPECT_EQ(exchange.queryItemValue(QStringLiteral("client_secret")), QStringLiteral("client-secret-1"));
    EXPECT_EQ(exchange.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded), QStringLiteral("http://127.0.0.1:%1").arg(port));
}

TEST_F(DesktopGoogleSignInTest, NoAnswerFor180SecondsYieldsNoneAndFreesThePort)
{
    const quint16 port = freePort();
    DesktopGoogleSignIn signIn = makeSignIn(port);
    auto pending = start(signIn);
    ASSERT_TRUE(waitUntil([this]() { return !launcher->opened.isEmpty(); }));
    // One second short of the 180-second wait; flush runs whatever work is already due, so an
    // early timeout would show up here.
    time->advance(179s);
    FakeTime::flush();
    EXPECT_FALSE(pending->done);
    time->advance(1s);
    // Reaching 180 seconds ends the attempt with neither a result nor an error.
    ASSERT_TRUE(waitUntil([&]() { return pending->done; }));
    EXPECT_FALSE(pending->error);
    EXPECT_FALSE(pending->result);
    QTcpServer again;
    // Binding the same port again shows the listener was closed after the timeout.
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, port));
}

TEST_F(DesktopGoogleSignInTest, ABrowserThatCannotBeOpenedEndsTheAttemptWithAnErrorAndFreesThePort)
{
    const quint16 port = freePort();
    DesktopGoogleSignIn signIn = makeSignIn(port);
    launcher->result = false;
    try {
        runTask(signIn.credential());
        ADD_FAILURE() << "the attempt went on without a browser";
    } catch (const IdentityException &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("browser could not be opened"))) << e.message().toStdString();
    }
    // A failed launch must leave no timer running on the fake clock.
    EXPECT_EQ(time->activeTimers(), 0);
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, port));
}

TEST_F(DesktopGoogleSignInTest, ATakenPortFailsAsASocketError)
{
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    DesktopGoogleSignIn signIn = makeSignIn(occupant.serverPort());
    // The port is already taken, so the attempt fails with SocketException before any consent page
    // is opened.
    EXPECT_THROW(runTask(signIn.credential()), SocketException);
    EXPECT_TRUE(launcher->opened.isEmpty());
}

TEST_F(DesktopGoogleSignInTest, EachSignInOpensItsOwnConsentPage)
{
    const quint16 port = freePort();
    DesktopGoogleSignIn signIn = makeSignIn(port);
    // The same sign-in object runs two attempts one after another; each must open its own consent
    // page.
    for (int round = 0; round < 2; ++round) {
        auto pending = start(signIn);
        ASSERT_TRUE(waitUntil([&]() { return launcher->opened.size() == round + 1; }));
        browse(port, QStringLiteral("state=") + consentParam(round, QStringLiteral("state")) + QStringLiteral("&code=good-code"));
        ASSERT_TRUE(waitUntil([&]() { return pending->done; }));
        EXPECT_TRUE(pending->result);
    }
    // Each attempt gets a new state and a new code challenge.
    EXPECT_NE(consentParam(0, QStringLiteral("state")), consentParam(1, QStringLiteral("state")));
    EXPECT_NE(consentParam(0, QStringLiteral("code_challenge")), consentParam(1, QStringLiteral("code_challenge")));
}

// The token exchange goes with its sign-in: disposed or destroyed, the sign-in closes the exchange's connection
// to a silent token server, and the waiting call ends as cancelled.
TEST_F(DesktopGoogleSignInTest, AnExchangeInFlightEndsWithItsSignIn)
{
    // The launcher is shared across both rounds, so the second round waits for a second consent
    // URL and reads the state from the latest one.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "disposed");
        // A token server that accepts connections and never answers keeps the exchange in flight
        // until the sign-in ends it.
        SilentServer tokens;
        const quint16 port = freePort();
        auto signIn = std::make_unique<DesktopGoogleSignIn>(DesktopGoogleSignIn::Config{
            QStringLiteral("client-1"), QStringLiteral("client-secret-1"), QStringLiteral("https://consent.invalid/auth"),
            tokens.baseUrl() + QStringLiteral("/token"), port, 180s, time, launcher});
        auto pending = start(*signIn);
        ASSERT_TRUE(waitUntil([&]() { return launcher->opened.size() == (destroyed ? 2 : 1); }));
        const QString state = consentParam(int(launcher->opened.size()) - 1, QStringLiteral("state"));
        QNetworkReply *redirect = browser.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/?state=%2&code=good-code").arg(port).arg(state))));
        // Seeing the verifier in the server's received bytes shows the exchange request was sent,
        // so it is in flight when the sign-in is ended.
        ASSERT_TRUE(waitUntil([&]() { return tokens.received().contains("code_verifier"); }));
        ASSERT_FALSE(pending->done);

        if (destroyed)
            signIn.reset();
        else
            signIn->dispose();
        QCoreApplication::processEvents(); // one event turn: the wait wakes from a queued signal
        ASSERT_TRUE(pending->done) << "the waiting call ends with the sign-in";
        // Ending the sign-in must end the waiting call with an error, not with an empty result.
        ASSERT_TRUE(pending->error);
        try {
            std::rethrow_exception(pending->error);
        } catch (const HttpClientException &e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::cancel);
        } catch (...) {
            ADD_FAILURE() << "not a cancelled request";
        }
        EXPECT_TRUE(waitUntil([&]() { return tokens.closed() == tokens.connections(); }, 3s)) << "the exchange's connection is closed";
        // The loopback redirect request may still be open after the sign-in ended, so it is
        // aborted before the next round.
        redirect->abort();
        redirect->deleteLater();
    }
}

TEST(DesktopGoogleSignInConfig, NeedsBothClientSettings)
{
    // Only the client id and secret are set; every other Config field keeps its default.
    const auto configured = [](const char *id, const char *secret) {
        DesktopGoogleSignIn::Config config;
        config.clientId = QString::fromLatin1(id);
        config.clientSecret = QString::fromLatin1(secret);
        return DesktopGoogleSignIn(config).isConfigured();
    };
    EXPECT_TRUE(configured("id", "secret"));
    EXPECT_FALSE(configured("id", ""));
    EXPECT_FALSE(configured("", "secret"));
}

} // namespace
