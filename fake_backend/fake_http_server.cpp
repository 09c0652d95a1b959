/*
 * Runs a scriptable HTTP/1.1 server for tests. Each incoming request is copied into a
 * RecordedRequest, optionally kept, announced, and then answered by one of three things, tried in
 * order: the route for its method and path, a "*" route for the path, or the fallback. Replies are
 * written as raw bytes with Content-Length and Connection: close, so each connection carries one
 * exchange. Delayed and unanswered sockets are tracked in held_, which the destructor aborts.
 * RequestHeadGate does the listening and applies the size limits before a request reaches
 * handleRequest.
 */
#include "fake_backend/fake_http_server.h"

#include "app/platform/timer_factory.h"
#include "fake_backend/request_head_gate.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace {
// Names are upper case to match key(). A method outside this list records as "UNKNOWN", which only
// a "*" route or the fallback can answer.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
    }
}

// Unlisted codes still get a well-formed status line, so 418 goes out as "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 423: return "Locked";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // The first header with a matching name wins, and later repeats are ignored.
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString RecordedRequest::formValue(const QString &key) const
{
    // Works on the raw query so that '+' becomes a blank before percent-decoding. For key "a",
    // "a=b+c%2B" gives "b c+", and the encoded plus survives. A pair without '=' has an empty
    // value, and the first matching name wins.
    for (const QByteArray &pair : rawQuery.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(name)) == key)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QJsonValue RecordedRequest::json() const
{
    // A body that is empty, isn't JSON, or is a bare scalar gives Undefined.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue::Undefined;
}

FakeReply FakeReply::json(int status, const QJsonValue &body)
{
    FakeReply reply;
    reply.status = status;
    // Objects and arrays serialise directly; a scalar such as 42 becomes "[42]" and then "42".
    if (body.isObject())
        reply.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        reply.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else // scalars: wrap and strip the brackets
        reply.body = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    // No Content-Length is set here; send adds it from the body size.
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return reply;
}

FakeReply FakeReply::text(int status, QByteArray body, QByteArray contentType)
{
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.append(qMakePair(QByteArray("Content-Type"), std::move(contentType)));
    return reply;
}

FakeReply FakeReply::empty(int status)
{
    // No body and no Content-Type, but send still writes Content-Length: 0.
    FakeReply reply;
    reply.status = status;
    return reply;
}

FakeReply FakeReply::error(int status, const QString &code, const QString &message, const QJsonObject &details)
{
    // details is left out entirely when empty, rather than sent as {}.
    QJsonObject error{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    if (!details.isEmpty())
        error.insert(QStringLiteral("details"), details);
    return json(status, QJsonObject{{QStringLiteral("error"), error}});
}

FakeReply FakeReply::closeConnection()
{
    FakeReply reply;
    reply.action = Action::close;
    return reply;
}

FakeReply FakeReply::neverAnswer()
{
    FakeReply reply;
    reply.action = Action::hang;
    return reply;
}

// Rvalue-qualified so it chains on a temporary, as in FakeReply::empty(204).withHeader("X", "1").
// A repeated name is appended, not replaced.
FakeReply FakeReply::withHeader(QByteArray name, QByteArray value) &&
{
    headers.append(qMakePair(std::move(name), std::move(value)));
    return std::move(*this);
}

FakeReply FakeReply::after(std::chrono::milliseconds wait) &&
{
    delay = wait;
    return std::move(*this);
}

FakeHttpServer::FakeHttpServer(QObject *parent) : FakeHttpServer(0, parent) {}

FakeHttpServer::FakeHttpServer(quint16 port, QObject *parent) : QAbstractHttpServer(parent)
{
    gate_ = new RequestHeadGate(maxRequestHead, maxRequestBody, maxHeldBodies, this);
    // Port 0 lets the system pick a free port, which serverPort then reports. If listening fails,
    // bind is skipped and port_ stays 0, which is what isListening checks.
    if (gate_->listen(QHostAddress::LocalHost, port)) {
        bind(gate_);
        port_ = gate_->serverPort();
    }
    fallback_ = [](const RecordedRequest &) { return FakeReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found")); };
}

FakeHttpServer::~FakeHttpServer()
{
    // Entries are null for sockets already deleted, so only live ones are aborted.
    for (const auto &socket : held_)
        if (socket)
            socket->abort();
}

int FakeHttpServer::socketsBeforeRequest() const { return gate_->heldSockets(); }

void FakeHttpServer::setTimers(TimerFactory *timers)
{
    timers_ = timers;
    gate_->setTimers(timers);
}

QString FakeHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

// The method is upper-cased, so "get" and "GET" share a route; the path must match exactly.
QString FakeHttpServer::key(const QString &method, const QString &path) { return method.toUpper() + QLatin1Char(' ') + path; }

void FakeHttpServer::on(const QString &method, const QString &path, FakeReply reply) { on(method, path, QList<FakeReply>{std::move(reply)}); }

void FakeHttpServer::on(const QString &method, const QString &path, QList<FakeReply> replies)
{
    // Replaces any earlier route for the key, including one set by handle.
    routes_[key(method, path)] = Route{std::move(replies), {}};
}

void FakeHttpServer::handle(const QString &method, const QString &path, FakeHandler handler)
{
    routes_[key(method, path)] = Route{{}, std::move(handler)};
}

QList<RecordedRequest> FakeHttpServer::requests(const QString &method, const QString &path) const
{
    QList<RecordedRequest> result;
    // "*" here matches recorded requests of any method.
    for (const auto &r : requests_)
        if ((method == QStringLiteral("*") || r.method == method.toUpper()) && r.path == path)
            result.append(r);
    return result;
}

FakeReply FakeHttpServer::replyFor(const RecordedRequest &request)
{
    // A route for the exact method beats a "*" route on the same path.
    auto it = routes_.find(key(request.method, request.path));
    if (it == routes_.end())
        it = routes_.find(key(QStringLiteral("*"), request.path));
    if (it == routes_.end())
        return fallback_(request);
    Route &route = it.value();
    // A handler, when set, always wins over scripted replies.
    if (route.handler)
        return route.handler(request);
    // Replies are taken front first while more than one remains, so the last repeats: with [503,
    // 200], the first request gets 503 and every later one gets 200. An empty list answers 200
    // with no body. The route is a reference because takeFirst must change the stored list.
    if (route.replies.size() > 1)
        return route.replies.takeFirst();
    return route.replies.value(0, FakeReply::empty(200));
}

bool FakeHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    recorded.rawPath = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.query();
    recorded.rawQuery = request.url().query(QUrl::FullyEncoded).toLatin1();
    recorded.headers = request.headers();
    recorded.body = request.body();
    // With recording off, the request is still announced and answered; only the copy in requests_
    // is skipped.
    if (recording_)
        requests_.append(recorded);
    emit requestReceived(recorded);
    const FakeReply reply = replyFor(recorded);
    // Delay combines with the action, so a delayed neverAnswer or closeConnection reaches send
    // only after the wait.
    if (reply.delay.count() > 0) {
        // The guard in held_ lets the destructor abort a socket still waiting. If the socket is
        // deleted first, the guard turns null and the late reply is dropped.
        QPointer<QTcpSocket> guard(socket);
        held_.append(guard);
        auto late = [this, guard, recorded, reply]() {
            if (guard)
                send(guard, recorded, reply);
        };
        // Without injected timers the wait is real time, and QTimer with this as context drops the
        // reply if the server is destroyed first.
        if (timers_)
            timers_->singleShot(reply.delay, this, std::move(late));
        else
            QTimer::singleShot(reply.delay, this, std::move(late));
    } else {
        send(socket, recorded, reply);
    }
    // Returning true tells the base class the request was handled.
    return true;
}

void FakeHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket) { socket->disconnectFromHost(); }

void FakeHttpServer::send(QTcpSocket *socket, const RecordedRequest &request, const FakeReply &reply)
{
    switch (reply.action) {
    case FakeReply::Action::hang:
        // The socket stays open and unanswered; held_ lets the destructor abort it.
        held_.append(QPointer<QTcpSocket>(socket));
        return;
    case FakeReply::Action::close: {
        // Not from inside the server's own read handler: leave it first.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(0, this, [guard]() {
            if (guard)
                guard->abort();
        });
        return;
    }
    case FakeReply::Action::respond:
        break;
    }
    // The reason phrase follows the code, so 404 gives "HTTP/1.1 404 Not Found".
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[k, v] : reply.headers)
        out += k + ": " + v + "\r\n";
    // HEAD gets Content-Length 0 and no body, even when the reply has one.
    const bool head = request.method == QStringLiteral("HEAD");
    out += "Content-Length: " + QByteArray::number(head ? 0 : reply.body.size()) + "\r\n";
    // Every answer closes the connection, so a client needs a new connection for each request.
    out += "Connection: close\r\n\r\n";
    if (!head)
        out += reply.body;
    socket->write(out);
    socket->disconnectFromHost();
    // Emitted only after writing an answer, so closed and unanswered requests never report here.
    emit replied(request, reply.status);
}
