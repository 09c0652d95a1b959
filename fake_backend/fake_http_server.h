#pragma once

// The HTTP side of the fake back end: a real server on 127.0.0.1 (random port), scripted route by route,
// recording every request. It owns its sockets, so it can answer any status and body, answer late, close the
// connection without answering, or never answer. Routes not scripted go to the fallback handler (a 404 error
// body unless replaced), which is where a stateful back end can plug in.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrlQuery>

#include <chrono>
#include <functional>

class RequestHeadGate;
class TimerFactory;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RecordedRequest {
    QString method; // upper case
    QString path;   // without the query
    QString rawPath; // the same as it travelled, percent-encoding kept
    QUrlQuery query;
    QByteArray rawQuery; // as sent, percent-encoding included
    HeaderList headers;
    QByteArray body;

    // The value of a header (name matched without regard to case); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // A query value decoded the way an HTML form decodes it ('+' is a blank); empty when absent.
    QString formValue(const QString &key) const;
    QJsonValue json() const;
};

struct FakeReply {
    enum class Action { respond, close, hang };
    Action action = Action::respond;
    int status = 200;
    QByteArray body;
    HeaderList headers;
    std::chrono::milliseconds delay{0}; // on the server's timers (real time unless setTimers); keep it short

    static FakeReply json(int status, const QJsonValue &body);
    static FakeReply text(int status, QByteArray body, QByteArray contentType = "text/plain");
    static FakeReply empty(int status);
    // The back end's error convention: {"error": {"code", "message", "details"?}}.
    static FakeReply error(int status, const QString &code, const QString &message, const QJsonObject &details = {});
    // Closes the connection without answering.
    static FakeReply closeConnection();
    // Never answers (the connection stays open until the server goes away).
    static FakeReply neverAnswer();
    FakeReply withHeader(QByteArray name, QByteArray value) &&;
    FakeReply after(std::chrono::milliseconds wait) &&;
};

using FakeHandler = std::function<FakeReply(const RecordedRequest &)>;

class FakeHttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    // Requests are refused from their head beyond these (RequestHeadGate): a head of 16 KiB holds any token, and a
    // body of 16 MiB several times the largest upload of the sync.
    static constexpr qsizetype maxRequestHead = 16 * 1024;
    static constexpr qint64 maxRequestBody = 16 * 1024 * 1024;
    // The bodies still coming may declare this much together: four of the largest at once.
    static constexpr qint64 maxHeldBodies = 64 * 1024 * 1024;

    // Listens on a random port of 127.0.0.1.
    explicit FakeHttpServer(QObject *parent = nullptr);
    // Listens on `port` of 127.0.0.1; isListening() tells whether that worked (the port may be taken).
    explicit FakeHttpServer(quint16 port, QObject *parent = nullptr);
    ~FakeHttpServer() override;

    bool isListening() const { return port_ != 0; }
    // Connections whose request head is still coming or was refused.
    int socketsBeforeRequest() const;
    // Off: requests are no longer kept (a long run would keep every one).
    void setRecording(bool on) { recording_ = on; }
    // Delayed replies and the deadlines of request heads wait on `timers` (not owned; it must outlive the server)
    // instead of real time.
    void setTimers(TimerFactory *timers);

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Scripts `method` ("GET", ..., or "*") on `path`: the replies are used in order and the last one repeats.
    void on(const QString &method, const QString &path, FakeReply reply);
    void on(const QString &method, const QString &path, QList<FakeReply> replies);
    // Computes each reply from the request.
    void handle(const QString &method, const QString &path, FakeHandler handler);
    // Answers everything not scripted.
    void setFallback(FakeHandler handler) { fallback_ = std::move(handler); }

    QList<RecordedRequest> requests() const { return requests_; }
    QList<RecordedRequest> requests(const QString &method, const QString &path) const;
    int count(const QString &method, const QString &path) const { return static_cast<int>(requests(method, path).size()); }
    void clearRequests() { requests_.clear(); }

signals:
    void requestReceived(const RecordedRequest &request);
    // An answer went out (not for closed or unanswered requests).
    void replied(const RecordedRequest &request, int status);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QList<FakeReply> replies;
        FakeHandler handler;
    };
    static QString key(const QString &method, const QString &path);
    FakeReply replyFor(const RecordedRequest &request);
    void send(QTcpSocket *socket, const RecordedRequest &request, const FakeReply &reply);

    quint16 port_ = 0;
    RequestHeadGate *gate_ = nullptr;
    QHash<QString, Route> routes_;
    FakeHandler fallback_;
    QList<RecordedRequest> requests_;
    bool recording_ = true;
    TimerFactory *timers_ = nullptr;
    QList<QPointer<QTcpSocket>> held_;
};
