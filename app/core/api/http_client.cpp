/*
 * Confines relative paths to URLs under one base URL and runs each request through the interceptor
 * hooks: request hooks, the network, then response hooks or error hooks. Transfers use
 * QNetworkAccessManager, and replies in flight are tracked so close can abort them. fetch numbers
 * a call and holds the client alive. refetch is the hook loop that retrying interceptors reuse on
 * the same request object. send does a single transfer with its own connect and receive timers and
 * turns Qt failures into HttpErrorKind values.
 */
#include "app/core/api/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#include <qcoro/qcoronetworkreply.h>

namespace {
QString normalisedBase(QString base)
{
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// Used only when a reply carries no HTTP status. Qt errors not listed here count as unknown.
HttpErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError: return HttpErrorKind::cancel;
    case QNetworkReply::TimeoutError: return HttpErrorKind::receiveTimeout;
    case QNetworkReply::SslHandshakeFailedError: return HttpErrorKind::badCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return HttpErrorKind::connectionError;
    default: return HttpErrorKind::unknown;
    }
}
} // namespace

HttpClient::HttpClient(Config config)
    : config_(std::move(config)), network_(std::make_unique<QNetworkAccessManager>())
{
    // base_ is parsed from the trimmed string, so isUnderBaseUrl compares against the base path
    // without a trailing slash.
    config_.baseUrl = normalisedBase(config_.baseUrl);
    base_ = QUrl(config_.baseUrl);
    if (!config_.timers)
        config_.timers = std::make_shared<QtTimerFactory>();
    network_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    // Zero turns off Qt's own transfer time-out, leaving only the injected connect and receive
    // timers.
    network_->setTransferTimeout(0);
}

HttpClient::~HttpClient() { close(); }

void HttpClient::addInterceptor(std::unique_ptr<ApiInterceptor> interceptor) { interceptors_.push_back(std::move(interceptor)); }

bool HttpClient::isUnderBaseUrl(const QUrl &url) const
{
    if (!url.isValid() || !base_.isValid())
        return false;
    if (url.scheme().compare(base_.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(base_.host(), Qt::CaseInsensitive) != 0 || url.port(-1) != base_.port(-1)
        || !url.userInfo().isEmpty())
        return false;
    const QString basePath = base_.path();
    const QString path = url.path();
    // The slash after the base path keeps "/apix" out when the base path is "/api", while "/api"
    // itself and "/api/x" pass. An empty base path admits every path on the host.
    return basePath.isEmpty() || path == basePath || path.startsWith(basePath + QLatin1Char('/'));
}

ApiRequest HttpClient::makeRequest(const QString &method, const QString &path, QJsonValue body, QUrlQuery query) const
{
    const auto refuse = [&](const QString &why) {
        return HttpClientException(HttpErrorKind::unknown, method.toUpper(), path,
                                   QStringLiteral("Refused request path: %1").arg(why));
    };
    if (path.startsWith(QStringLiteral("//")) || path.startsWith(QStringLiteral("\\\\")) || !QUrl(path).isRelative())
        throw refuse(QStringLiteral("it must be relative to the API base URL"));
    const QString relative = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    // An invalid URL in strict mode fails isValid in isUnderBaseUrl and is refused with the second
    // message.
    QUrl url(config_.baseUrl + relative, QUrl::StrictMode);
    if (!isUnderBaseUrl(url))
        throw refuse(QStringLiteral("it leaves the API base URL"));
    if (!query.isEmpty()) {
        // Every key and value is percent-encoded in full. QUrlQuery leaves '+' and the other sub-delimiters
        // as they are, and a server that decodes the query like a form reads a bare '+' as a blank.
        QStringList pairs;
        // A query already present in the path is kept in front. For example, path "/x?a=1" with
        // query b=2 gives "a=1&b=2".
        if (const QString existing = url.query(QUrl::FullyEncoded); !existing.isEmpty())
            pairs << existing;
        for (const auto &[k, v] : query.queryItems(QUrl::FullyDecoded))
            pairs << QString::fromLatin1(QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v));
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    ApiRequest request;
    request.method = method.toUpper();
    // The stored path always starts with "/", which is what the interceptors match against (for
    // example "/auth/institution/").
    request.path = relative;
    request.url = url;
    request.headers = config_.defaultHeaders;
    request.body = std::move(body);
    request.query = std::move(query);
    return request;
}

QCoro::Task<ApiResponse> HttpClient::fetch(ApiRequest request)
{
    // The coroutine holds a strong reference until it finishes, so the client outlives an
    // APIClient destroyed meanwhile.
    auto self = shared_from_this(); // in-flight calls keep the client alive
    // Zero means the call has no id yet. refetch never assigns one, so retries keep the first id.
    if (request.id == 0)
        request.id = ++nextId_;
    ApiResponse response = co_await refetch(request);
    co_return response;
}

QCoro::Task<ApiResponse> HttpClient::refetch(ApiRequest &request)
{
    // A request hook that resolves answers the call without touching the network. One that rejects
    // throws its error, and no response or error hooks run.
    for (auto &interceptor : interceptors_) {
        HookResult result = co_await interceptor->onRequest(request);
        if (result.action == HookResult::Action::resolve)
            co_return std::move(*result.response);
        if (result.action == HookResult::Action::reject)
            throw std::move(*result.error);
    }

    std::optional<ApiResponse> response;
    std::optional<HttpClientException> error;
    // Only HttpClientException is caught here. Any other exception skips the error hooks and goes
    // straight to the caller.
    try {
        response = co_await send(request);
    } catch (const HttpClientException &e) {
        error = e;
    }

    if (response) {
        for (auto &interceptor : interceptors_) {
            HookResult result = co_await interceptor->onResponse(*response);
            if (result.action == HookResult::Action::resolve)
                co_return std::move(*result.response);
            if (result.action == HookResult::Action::reject)
                throw std::move(*result.error);
        }
        // When every response hook passes on, the reply is returned as the hooks left it.
        co_return std::move(*response);
    }

    for (auto &interceptor : interceptors_) {
        HookResult result = co_await interceptor->onError(request, *error);
        if (result.action == HookResult::Action::resolve)
            co_return std::move(*result.response);
        if (result.action == HookResult::Action::reject)
            throw std::move(*result.error);
        // A replacement error becomes the one later hooks see and the one finally thrown. For
        // example, ConnectRetryInterceptor passes on the retry's error, and ErrorInterceptor then
        // maps that error.
        if (result.error)
            error = std::move(result.error);
    }
    throw std::move(*error);
}

QCoro::Task<ApiResponse> HttpClient::send(const ApiRequest &request)
{
    // A closed client refuses before any reply is created, so close never has to abort this call.
    if (closed_)
        throw HttpClientException(HttpErrorKind::cancel, request.method, request.path, QStringLiteral("The client is closed"));
    QNetworkRequest netRequest(request.url);
    for (const auto &[name, value] : request.headers)
        netRequest.setRawHeader(name.toUtf8(), value.toUtf8());
    const QByteArray body = request.encodedBody();
    // Every method other than GET goes through sendCustomRequest, even without a body, which then
    // sends an empty body. A GET is sent the same way only when it carries a body.
    QNetworkReply *reply = request.hasBody() || request.method != QStringLiteral("GET")
        ? network_->sendCustomRequest(netRequest, request.method.toUtf8(), body)
        : network_->get(netRequest);
    // Registered so close can abort it. It is removed again once the reply has finished.
    inFlight_.insert(reply);

    // The connect phase ends when the request has been written.
    bool connectTimedOut = false;
    std::unique_ptr<AppTimer> connectTimer = config_.timers->createTimer();
    connectTimer->setSingleShot(true);
    // The flag lives in the coroutine frame and is read after the reply finishes. Using the reply
    // as the context object drops the connection once the reply is gone.
    QObject::connect(connectTimer.get(), &AppTimer::timeout, reply, [&connectTimedOut, reply]() {
        connectTimedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, connectTimer.get(), &AppTimer::stop);
    // The receive phase starts once the request is out, for a request that limits it.
    bool receiveTimedOut = false;
    std::unique_ptr<AppTimer> receiveTimer = config_.timers->createTimer();
    receiveTimer->setSingleShot(true);
    if (request.receiveTimeout) {
        QObject::connect(receiveTimer.get(), &AppTimer::timeout, reply, [&receiveTimedOut, reply]() {
            receiveTimedOut = true;
            reply->abort();
        });
        // The receive limit counts from the moment the request has been written. For example, a
        // limit of 30000 ms aborts a reply still missing 30 seconds after requestSent.
        QObject::connect(reply, &QNetworkReply::requestSent, receiveTimer.get(),
                         [timer = receiveTimer.get(), limit = *request.receiveTimeout]() { timer->start(limit); });
    }
    // A large body is still being written when the connection is long established.
    QObject::connect(reply, &QNetworkReply::uploadProgress, connectTimer.get(), [timer = connectTimer.get()](qint64 sent, qint64) {
        if (sent > 0)
            timer->stop();
    });
    connectTimer->start(config_.connectTimeout);

    // Resumes when the reply finishes, including after an abort by a timer or by close.
    co_await reply;
    connectTimer->stop();
    receiveTimer->stop();
    inFlight_.remove(reply);
    // deleteLater keeps the reply readable for the rest of this coroutine. It is deleted only once
    // control returns to the event loop.
    reply->deleteLater();
    // Closed while waiting: the call is cancelled even when its answer had begun to arrive. The client closes
    // as its owners are torn down, and a caller told of success would go on with objects already gone.
    if (closed_)
        throw HttpClientException(HttpErrorKind::cancel, request.method, request.path, QStringLiteral("The request was cancelled"));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray raw = reply->isOpen() ? reply->readAll() : QByteArray(); // an aborted reply has closed
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const auto &[name, value] : reply->rawHeaderPairs())
        headers.append({name.toLower(), value});

    // An abort by a timer shows as a cancelled reply. Checking the flags before the status turns
    // it into connectionTimeout or receiveTimeout instead of cancel.
    if (connectTimedOut)
        throw HttpClientException(HttpErrorKind::connectionTimeout, request.method, request.path,
                                  QStringLiteral("The connection took longer than %1 ms and was aborted")
                                      .arg(config_.connectTimeout.count()));
    if (receiveTimedOut)
        throw HttpClientException(HttpErrorKind::receiveTimeout, request.method, request.path,
                                  QStringLiteral("No reply within %1 ms; the request was aborted")
                                      .arg(request.receiveTimeout->count()));
    // Without a status no HTTP answer arrived, so the kind comes from Qt's network error.
    if (!statusAttribute.isValid()) {
        const HttpErrorKind kind = kindOf(reply->error());
        throw HttpClientException(kind, request.method, request.path,
                                  kind == HttpErrorKind::cancel ? QStringLiteral("The request was cancelled")
                                                                : QStringLiteral("Connection failed: ") + reply->errorString());
    }
    const int status = statusAttribute.toInt();
    // Any status outside 200–299 is an error, including a 3xx left over from a redirect that was
    // not followed. The status, raw body and headers are attached for the error hooks, which read
    // 426 and 401.
    if (status < 200 || status > 299) {
        throw HttpClientException(HttpErrorKind::badResponse, request.method, request.path,
                                  QStringLiteral("The server answered with status %1").arg(status),
                                  HttpClientException::Response{status, raw, headers});
    }
    ApiResponse response;
    response.statusCode = status;
    response.rawBody = raw;
    response.data = decodeReplyBody(raw);
    response.headers = std::move(headers);
    response.request = request;
    co_return response;
}

void HttpClient::close()
{
    closed_ = true;
    // The loop runs over a copy, so it stays valid if inFlight_ changes while replies are aborted.
    const auto replies = inFlight_;
    for (QNetworkReply *reply : replies)
        reply->abort();
}
