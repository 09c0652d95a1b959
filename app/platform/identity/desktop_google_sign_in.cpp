/*
 * Runs one browser sign-in per credential() call. It listens on the loopback port, opens the
 * consent page with a random state and a SHA-256 code challenge, and waits for the redirect. A
 * signal handler checks each redirect, then trades the code for tokens in a separate coroutine.
 * The timer, a finished exchange and dispose() all end the wait the same way: they set the shared
 * Flow's done flag and emit requestReceived with empty arguments. The shared running_ map holds
 * one cancel callback per call, so dispose() can end calls still waiting.
 */
#include "app/platform/identity/desktop_google_sign_in.h"

#include "app/core/api/http_client.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/platform/identity/loopback_redirect_listener.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

const QStringList DesktopGoogleSignIn::kScopes = {QStringLiteral("openid"), QStringLiteral("email"), QStringLiteral("profile")};

namespace {

// Every byte is drawn from QRandomGenerator::system(), and bounded(256) gives values 0..255, so
// state and verifier come from the system random source.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

// Uses the URL-safe alphabet without '=' padding, so the text can sit in a query string as is. For
// example, 32 bytes give 43 characters and 48 bytes give 64.
QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Builds an application/x-www-form-urlencoded body in the given field order; only values are
// percent-encoded, and names are used exactly as passed.
QString formEncode(const QList<QPair<QString, QString>> &fields)
{
    QStringList parts;
    for (const auto &[name, value] : fields)
        parts << name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}

// One running flow: the outcome, and whether it has ended.
struct Flow {
    // Set only by a successful exchange; it stays empty after a timeout, so the call then returns
    // nullopt.
    std::optional<GoogleCredential> credential;
    // Ends the wait loop in credential(); once true, later redirects are answered but ignored, and
    // a late exchange result is dropped.
    bool done = false;
    // True while a token exchange runs, so a second matching redirect gets a response but does not
    // start a second exchange.
    bool exchanging = false;
    // Set only by the dispose() callback; it makes the finished wait throw a cancel exception
    // instead of returning.
    bool cancelled = false;
};

} // namespace

// Supplies a default timer factory and URL launcher when none is given, so the rest of the class
// uses them without null checks.
DesktopGoogleSignIn::DesktopGoogleSignIn(Config config) : config_(std::move(config))
{
    if (!config_.timers)
        config_.timers = std::make_shared<QtTimerFactory>();
    if (!config_.launcher)
        config_.launcher = std::make_shared<DesktopUrlLauncher>();
}

DesktopGoogleSignIn::~DesktopGoogleSignIn() { dispose(); }

void DesktopGoogleSignIn::dispose()
{
    // Taken out first: each end resumes its call at once, and the call forgets itself.
    const std::map<quint64, std::function<void()>> ends = std::exchange(*running_, {});
    // Each entry is the closure registered in credential(). It returns at once if its flow already
    // ended. Otherwise it marks the flow cancelled, closes that call's HTTP client and wakes its
    // waiting loop.
    for (const auto &[id, end] : ends)
        end();
}

QString DesktopGoogleSignIn::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(config_.port);
}

QCoro::Task<std::optional<GoogleCredential>> DesktopGoogleSignIn::credential()
{
    auto listener = std::make_shared<LoopbackRedirectListener>();
    // The port is bound before the browser opens, so a busy port fails with SocketException and no
    // consent page appears.
    if (!listener->listen(QHostAddress(QHostAddress::LocalHost), config_.port))
        throw SocketException(QStringLiteral("The sign-in listener could not use port %1: %2").arg(config_.port).arg(listener->errorString()));

    const QString state = base64Url(randomBytes(32));
    const QString verifier = base64Url(randomBytes(48));
    // The challenge is the SHA-256 of the verifier's ASCII text, base64url-encoded; the verifier
    // itself is sent only in the token exchange.
    const QString challenge = base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
    const QString redirect = redirectUri();

    const QUrl tokenUrl(config_.tokenUrl);
    const QString tokenOrigin = tokenUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    auto http = std::make_shared<HttpClient>(HttpClient::Config{tokenOrigin, {}, std::chrono::milliseconds(15000), config_.timers});
    const QString tokenPath = tokenUrl.path().isEmpty() ? QStringLiteral("/") : tokenUrl.path();

    auto flow = std::make_shared<Flow>();
    std::unique_ptr<AppTimer> timer = config_.timers->createTimer();
    timer->setSingleShot(true);
    // Runs only while the listener exists, because the listener is the connection context. It
    // leaves credential empty, so a timeout ends the call with nullopt.
    QObject::connect(timer.get(), &AppTimer::timeout, listener.get(), [flow, listener]() {
        if (flow->done)
            return;
        AppLogger::i(QStringLiteral("DesktopGoogleSignIn: no answer from the browser in time"));
        flow->done = true;
        emit listener->requestReceived({}, {}); // wakes the waiting call
    });

    // A copy of the config is captured by value, so the exchange coroutine never reads through
    // this object, which may be gone before it finishes.
    const Config config = config_;
    // The exchange can finish after credential() has returned and closed the listener; locking the
    // weak pointer lets it skip the wake-up in that case.
    std::weak_ptr<LoopbackRedirectListener> weakListener = listener;
    QObject::connect(listener.get(), &LoopbackRedirectListener::requestReceived, listener.get(),
                     [flow, state, verifier, redirect, http, tokenPath, config, weakListener](const QUrlQuery &query, QPointer<QTcpSocket> socket) {
        // A null socket marks a wake-up emitted by this class itself (timer, exchange or dispose),
        // not a browser request.
        if (!socket)
            return;
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        const bool matches = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == state && !code.isEmpty();
        // A request without the matching state and a non-empty code is answered but never ends the
        // wait. A denied consent carries no code, so it ends only with the timeout.
        if (!matches || flow->done || flow->exchanging) {
            LoopbackRedirectListener::respond(socket);
            return;
        }
        flow->exchanging = true;
        // The exchange runs as its own coroutine so this signal handler returns at once;
        // everything it uses is captured by value.
        spawnGuarded([flow, code, verifier, redirect, http, tokenPath, config, socket, weakListener]() -> QCoro::Task<void> {
            // The verifier lets the token endpoint check it against the earlier challenge, and
            // redirect_uri repeats the one sent on the consent page.
            const QString body = formEncode({{QStringLiteral("client_id"), config.clientId},
                                             {QStringLiteral("client_secret"), config.clientSecret},
                                             {QStringLiteral("code"), code},
                                             {QStringLiteral("code_verifier"), verifier},
                                             {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                             {QStringLiteral("redirect_uri"), redirect}});
            ApiRequest request = http->makeRequest(QStringLiteral("POST"), tokenPath, QJsonValue(body));
            request.setHeader(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
            request.setHeader(QStringLiteral("Accept"), QStringLiteral("application/json"));
            std::optional<GoogleCredential> tokens;
            try {
                const ApiResponse response = co_await http->fetch(std::move(request));
                const QJsonObject json = response.data.toObject();
                GoogleCredential credential{json.value(QStringLiteral("access_token")).toString(),
                                            json.value(QStringLiteral("id_token")).toString()};
                // Only a 200 reply that carries both tokens counts; any other status, a missing
                // token or an exception leaves tokens empty.
                if (response.statusCode == 200 && !credential.accessToken.isEmpty() && !credential.idToken.isEmpty())
                    tokens = credential;
            } catch (const std::exception &) {
                // A failed exchange is like no answer: the wait goes on.
            }
            // The flag is cleared and the browser answered before the outcome checks, so after a
            // failure another matching redirect can start a new exchange.
            flow->exchanging = false;
            LoopbackRedirectListener::respond(socket);
            if (!tokens) {
                AppLogger::w(QStringLiteral("DesktopGoogleSignIn: the code exchange failed; still waiting"));
                co_return;
            }
            // A timeout or dispose() may have ended the flow during the exchange; their outcome
            // stands, and these tokens are dropped.
            if (flow->done)
                co_return;
            flow->credential = tokens;
            flow->done = true;
            if (auto l = weakListener.lock())
                emit l->requestReceived({}, {});
        });
    });

    QUrl consent(config_.authUrl);
    QUrlQuery params;
    params.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(config_.clientId)));
    params.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    params.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
    // The scopes are joined with spaces into one value, "openid email profile", before encoding.
    params.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(kScopes.join(QLatin1Char(' ')))));
    params.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    params.addQueryItem(QStringLiteral("state"), state);
    params.addQueryItem(QStringLiteral("code_challenge"), challenge);
    params.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    consent.setQuery(params.toString(QUrl::FullyEncoded), QUrl::StrictMode);

    if (!config_.launcher->openUrl(consent)) {
        // Nobody could answer the consent page: the attempt ends now instead of waiting out its time.
        AppLogger::w(QStringLiteral("DesktopGoogleSignIn: the browser could not be opened"));
        listener->close();
        throw IdentityException(QStringLiteral("web-browser-unavailable"),
                                QStringLiteral("The web browser could not be opened to sign in with Google. "
                                               "Check that a web browser is installed, then try again."));
    }
    // Keeps its own reference to the shared map, so the erase below still works if this object was
    // destroyed while the call waited.
    const std::shared_ptr<std::map<quint64, std::function<void()>>> running = running_;
    const quint64 id = ++nextSignIn_;
    // Registered only after the browser opened, so a failed launch leaves no entry behind. Ids
    // start at 1 and are never reused by this object.
    running->emplace(id, [flow, http, weakListener]() {
        if (flow->done)
            return;
        flow->cancelled = true;
        flow->done = true;
        http->close();
        if (auto l = weakListener.lock())
            emit l->requestReceived({}, {}); // wakes the waiting call
    });
    // The timeout counts from the moment the browser was opened.
    timer->start(config_.timeout);

    // Each pass arms a fresh one-shot wait on the signal. Wake-ups that leave done false, such as
    // mismatched redirects or failed exchanges, just loop.
    while (!flow->done) {
        auto next = qCoro(listener.get(), &LoopbackRedirectListener::requestReceived);
        co_await std::move(next);
    }
    timer->stop();
    listener->close();
    // Removing the entry keeps dispose() from touching a call that has already finished.
    running->erase(id);
    if (flow->cancelled)
        throw HttpClientException(HttpErrorKind::cancel, QStringLiteral("POST"), tokenPath, QStringLiteral("The sign-in was cancelled"));
    // Empty when the timer ended the wait, holding the tokens otherwise.
    co_return flow->credential;
}
