#include "tests/dev_backend/dev_backend_fixture.h"

#include "app/core/utils/guarded_zone.h"
#include "app/platform/identity/desktop_google_sign_in.h"
#include "tests/support/recording_url_launcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrlQuery>

namespace {
// Binding port 0 lets the system pick a free port; the probe closes it on return, so the sign-in
// under test can bind it next.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

class DevBackendGoogleTest : public DevBackendFixture {
protected:
    // A GET as the browser does it: status and body.
    std::pair<int, QByteArray> browse(const QUrl &url)
    {
        // The status attribute reads 0 if no HTTP reply came, so a timeout shows up as a status
        // mismatch as well as a failed wait.
        QNetworkReply *reply = browser.get(QNetworkRequest(url));
        EXPECT_TRUE(waitUntil([reply]() { return reply->isFinished(); }));
        // deleteLater only acts once the event loop runs again, so reading the status and body
        // below is still valid.
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }
    QString googleUrl(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(backend->httpPort()).arg(path); }

    QNetworkAccessManager browser;
    // The sign-in gets this launcher through its Config; instead of opening a browser, it records
    // each URL for the test to fetch.
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

TEST_F(DevBackendGoogleTest, ConsentPageLinksBackToTheLoopbackListenerAndThePersonalSessionFollows)
{
    const quint16 port = freePort();
    DesktopGoogleSignIn signIn(DesktopGoogleSignIn::Config{QStringLiteral("vantrel-dev-desktop"), QStringLiteral("development-only"),
                                                           googleUrl(QStringLiteral("/google/auth")),
                                                           googleUrl(QStringLiteral("/google/token")), port,
                                                           std::chrono::seconds(180), time, launcher});
    bool done = false;
    std::optional<GoogleCredential> credential;
    // The coroutine captures locals by reference; the waits below keep them alive until it
    // finishes.
    spawnGuarded([&]() -> QCoro::Task<void> {
        credential = co_await signIn.credential();
        done = true;
    });
    // The first opened URL is the consent page, and its query carries the state the program
    // generated.
    ASSERT_TRUE(waitUntil([this]() { return !launcher->opened.isEmpty(); }));

    // The page holds one link: the loopback address with a code and the program's own state.
    const auto [status, page] = browse(launcher->opened.first());
    ASSERT_EQ(status, 200);
    const QRegularExpressionMatch link = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(QString::fromUtf8(page));
    ASSERT_TRUE(link.hasMatch()) << page.toStdString();
    // The href is HTML-escaped, so "&amp;" must become "&" before QUrl splits the query, or the
    // state and code items would not be found.
    const QUrl redirect(link.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
    EXPECT_EQ(redirect.port(), port);
    EXPECT_EQ(QUrlQuery(redirect).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded),
              QUrlQuery(launcher->opened.first()).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
    // Following the link hands the code to the sign-in's own listener, which completes the awaited
    // credential.
    browse(redirect);
    ASSERT_TRUE(waitUntil([&]() { return done; }));
    ASSERT_TRUE(credential.has_value());

    runTask(identity->signInWithGoogle(*credential));
    const QJsonObject login = post(QStringLiteral("/auth/login"), QJsonObject()).toObject();
    // After the Google credential, login reports the backend's Google demo user rather than the
    // fixture's usual account.
    EXPECT_EQ(login.value(QStringLiteral("user"))[QStringLiteral("email")].toString(), QStringLiteral("google.demo@vantrel.test"));
}

TEST_F(DevBackendGoogleTest, OnlyLoopbackRedirectsAndTheRightVerifierGetAToken)
{
    const auto consent = [this](const QString &redirect) {
        QUrl url(googleUrl(QStringLiteral("/google/auth")));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("s1"));
        query.addQueryItem(QStringLiteral("code_challenge"), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        url.setQuery(query);
        return browse(url);
    };
    // Three refused cases: a remote host, https on the loopback address, and a host that only
    // begins with "localhost".
    for (const QString &elsewhere : {QStringLiteral("http://evil.example:8000/"), QStringLiteral("https://127.0.0.1:8000/"),
                                     QStringLiteral("http://localhost.example.org:8000/")})
        EXPECT_EQ(consent(elsewhere).first, 400) << elsewhere.toStdString();

    const auto newCode = [&]() {
        // The redirect to port 8000 is never followed, and nothing there needs to listen; only the
        // code is read from the consent page's link.
        const auto [status, page] = consent(QStringLiteral("http://127.0.0.1:8000"));
        EXPECT_EQ(status, 200);
        const QString href = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(QString::fromUtf8(page)).captured(1);
        return QUrlQuery(QUrl(QString(href).replace(QStringLiteral("&amp;"), QStringLiteral("&")))).queryItemValue(QStringLiteral("code"));
    };
    const auto exchange = [&](const QString &code, const QString &verifier) {
        QNetworkRequest request(QUrl(googleUrl(QStringLiteral("/google/token"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
        form.addQueryItem(QStringLiteral("code"), code);
        form.addQueryItem(QStringLiteral("code_verifier"), verifier);
        form.addQueryItem(QStringLiteral("redirect_uri"), QStringLiteral("http%3A%2F%2F127.0.0.1%3A8000"));
        QNetworkReply *reply = browser.post(request, form.toString(QUrl::FullyEncoded).toLatin1());
        waitUntil([reply]() { return reply->isFinished(); });
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    // The challenge above belongs to this verifier.
    const QString verifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    // A fresh code is used for the good verifier, so the success case does not depend on whether a
    // failed exchange uses up its code.
    EXPECT_EQ(exchange(newCode(), QStringLiteral("wrong-verifier")), 400);
    const QString code = newCode();
    EXPECT_EQ(exchange(code, verifier), 200);
    EXPECT_EQ(exchange(code, verifier), 400) << "a code is good for one exchange";
}
