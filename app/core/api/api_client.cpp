/*
 * Gives the application one object for REST calls. The constructor builds a shared HttpClient with
 * JSON default headers, the connect time-out and timers, then registers the interceptors. Each
 * verb method goes through call, which builds the request with makeRequest, applies the per-call
 * headers and receive time-out, awaits fetch and keeps only the decoded body. dispose closes the
 * shared client, so calls still waiting fail with kind cancel.
 */
#include "app/core/api/api_client.h"

#include "app/core/api/interceptors/app_version_interceptor.h"
#include "app/core/api/interceptors/auth_interceptor.h"
#include "app/core/api/interceptors/connect_retry_interceptor.h"
#include "app/core/api/interceptors/error_interceptor.h"
#include "app/core/api/interceptors/logging_interceptor.h"
#include "app/core/api/interceptors/performance_interceptor.h"

APIClient::APIClient(Options options)
{
    // The client must be owned by a shared_ptr because fetch calls shared_from_this. Without one,
    // that call throws std::bad_weak_ptr.
    client_ = std::make_shared<HttpClient>(HttpClient::Config{
        options.baseUrl,
        {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}, {QStringLiteral("Accept"), QStringLiteral("application/json")}},
        options.connectTimeout,
        options.timers ? options.timers : std::make_shared<QtTimerFactory>()});
    // Every hook runs in registration order, so this order is the chain's order. The connect retry
    // sees the raw time-out before any other error hook, and ErrorInterceptor runs last, so the
    // error it passes on is what callers receive. Interceptors keep a reference to the client that
    // owns them.
    client_->addInterceptor(std::make_unique<ConnectRetryInterceptor>(*client_));
    if (options.buildInfo)
        client_->addInterceptor(std::make_unique<AppVersionInterceptor>(*options.buildInfo, options.onUpdateRequired));
    client_->addInterceptor(std::make_unique<PerformanceInterceptor>());
    client_->addInterceptor(std::make_unique<LoggingInterceptor>(options.clock ? options.clock : std::make_shared<SystemWallClock>()));
    // Both token-dependent interceptors are added together. The error mapping and the session
    // ending on 401 happen only when a token manager is given.
    if (options.tokenManager) {
        client_->addInterceptor(std::make_unique<AuthInterceptor>(*client_, options.tokenManager));
        client_->addInterceptor(std::make_unique<ErrorInterceptor>(*client_, options.tokenManager));
    }
}

APIClient::~APIClient() = default;

QCoro::Task<QJsonValue> APIClient::get(QString path, QUrlQuery query)
{
    // An undefined body makes send use a plain GET. Only get forwards a query.
    return call(QStringLiteral("GET"), std::move(path), QJsonValue::Undefined, std::move(query), {});
}

QCoro::Task<QJsonValue> APIClient::post(QString path, QJsonValue body, RequestOptions options)
{
    // Only post takes per-call options such as extra headers or a receive time-out.
    return call(QStringLiteral("POST"), std::move(path), std::move(body), {}, std::move(options));
}

QCoro::Task<QJsonValue> APIClient::put(QString path, QJsonValue body)
{
    return call(QStringLiteral("PUT"), std::move(path), std::move(body), {}, {});
}

QCoro::Task<QJsonValue> APIClient::patch(QString path, QJsonValue body)
{
    return call(QStringLiteral("PATCH"), std::move(path), std::move(body), {}, {});
}

QCoro::Task<QJsonValue> APIClient::del(QString path)
{
    return call(QStringLiteral("DELETE"), std::move(path), QJsonValue::Undefined, {}, {});
}

QCoro::Task<QJsonValue> APIClient::call(QString method, QString path, QJsonValue body, QUrlQuery query, RequestOptions options)
{
    std::shared_ptr<HttpClient> client = client_; // the call outlives a client object destroyed meanwhile
    ApiRequest request = client->makeRequest(method, path, std::move(body), std::move(query));
    // setHeader replaces a default header case-insensitively, so a caller's header overrides it.
    // When a token manager is set, AuthInterceptor sets Content-Type to JSON again later in the
    // chain.
    for (const auto &[name, value] : options.headers)
        request.setHeader(name, value);
    request.receiveTimeout = options.receiveTimeout;
    // The task is built in its own statement: a by-value argument inside the co_await would be a temporary
    // living across the suspension, which this compiler mishandles.
    QCoro::Task<ApiResponse> task = client->fetch(std::move(request));
    const ApiResponse response = co_await std::move(task);
    // The status code and reply headers are dropped. Only the decoded body reaches the caller.
    co_return response.data;
}

// close aborts the replies in flight. Later calls still run their request hooks and are then
// refused in send with kind cancel.
void APIClient::dispose() { client_->close(); }
