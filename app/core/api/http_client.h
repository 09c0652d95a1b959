#pragma once

#include "app/core/api/api_interceptor.h"
#include "app/platform/timer_factory.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// JSON over HTTP under one base URL, through a list of interceptors (QNetworkAccessManager underneath).
// Qt has no connect time-out of its own: the connect phase is timed on the injected timers up to the moment
// the request has been sent (or its body has started to go out). There is no send time-out, and a receive time-out
// only for a request that asks for one (ApiRequest::receiveTimeout).
// Redirects are followed only within the same origin, so headers never travel to another host.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    struct Config {
        QString baseUrl;
        QList<QPair<QString, QString>> defaultHeaders;
        std::chrono::milliseconds connectTimeout{15000};
        std::shared_ptr<TimerFactory> timers;
    };

    explicit HttpClient(Config config);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    void addInterceptor(std::unique_ptr<ApiInterceptor> interceptor);

    // A request for `path` under the base URL. A path that is an absolute URL or starts with "//" is refused
    // (HttpClientException of kind unknown): a path built from server data must never leave the base URL.
    ApiRequest makeRequest(const QString &method, const QString &path, QJsonValue body = QJsonValue::Undefined,
                           QUrlQuery query = {}) const;
    // Runs `request` through every interceptor and the network. Yields a 2xx reply or throws the
    // HttpClientException the interceptors left.
    QCoro::Task<ApiResponse> fetch(ApiRequest request);
    // Runs a request again from inside one of its own hooks. The hooks work on the caller's object, so what
    // the repeated run records in it (the retry flags above all) is still there when the outer hooks go on.
    QCoro::Task<ApiResponse> refetch(ApiRequest &request);
    // True when `url` lies under the base URL (same scheme, host and port, path below the base path).
    bool isUnderBaseUrl(const QUrl &url) const;
    const QString &baseUrl() const { return config_.baseUrl; }

    // Cancels calls in flight (they fail with kind cancel) and refuses new ones.
    void close();
    bool isClosed() const { return closed_; }

private:
    QCoro::Task<ApiResponse> send(const ApiRequest &request);

    Config config_;
    QUrl base_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::vector<std::unique_ptr<ApiInterceptor>> interceptors_;
    QSet<QNetworkReply *> inFlight_;
    quint64 nextId_ = 0;
    bool closed_ = false;
};
