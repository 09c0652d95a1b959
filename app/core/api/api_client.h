#pragma once

#include "app/core/api/http_client.h"
#include "app/core/config/app_build_info.h"
#include "app/core/managers/token_manager.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/timer_factory.h"

#include <QJsonValue>
#include <QString>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Extra settings of one call.
struct RequestOptions {
    QList<QPair<QString, QString>> headers;
    // A limit on the wait for the reply after the request went out (HttpClientException of kind receiveTimeout).
    std::optional<std::chrono::milliseconds> receiveTimeout;
};

// The application's one way to its REST back end: JSON under the configured base URL, through six
// interceptors in a fixed order: connect retry, version headers (and the update gate on 426), performance
// timing, logging, bearer token, error mapping. Without build information no version headers are sent and
// the gate is never raised; without a token manager no token is attached and no session is ever ended.
class APIClient {
public:
    using UpdateRequired = std::function<void(std::optional<QString> minVersion)>;
    struct Options {
        QString baseUrl{};
        std::optional<AppBuildInfo> buildInfo{};
        UpdateRequired onUpdateRequired{};
        std::shared_ptr<TokenManager> tokenManager{};
        std::shared_ptr<TimerFactory> timers{};  // default: Qt timers
        std::shared_ptr<WallClock> clock{};      // default: the system clock
        std::chrono::milliseconds connectTimeout{15000};
    };

    explicit APIClient(Options options);
    ~APIClient();

    // Each yields the decoded reply body (JSON, else the text; null when empty) of a 2xx reply, or throws the
    // HttpClientException the interceptors left. A path must be relative to the base URL.
    QCoro::Task<QJsonValue> get(QString path, QUrlQuery query = {});
    QCoro::Task<QJsonValue> post(QString path, QJsonValue body = QJsonValue::Undefined, RequestOptions options = {});
    QCoro::Task<QJsonValue> put(QString path, QJsonValue body);
    QCoro::Task<QJsonValue> patch(QString path, QJsonValue body);
    QCoro::Task<QJsonValue> del(QString path);

    // Cancels calls in flight and refuses new ones.
    void dispose();
    const QString &baseUrl() const { return client_->baseUrl(); }

private:
    QCoro::Task<QJsonValue> call(QString method, QString path, QJsonValue body, QUrlQuery query, RequestOptions options);

    std::shared_ptr<HttpClient> client_;
};
