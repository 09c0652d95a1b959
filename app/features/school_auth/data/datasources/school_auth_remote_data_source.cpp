/*
 * Thin wrappers that send the pupil sign-in's requests through one of two API clients and return
 * the raw JSON. Each copies its client pointer into the coroutine frame before sending, so the
 * client stays alive while the request is suspended.
 */
#include "app/features/school_auth/data/datasources/school_auth_remote_data_source.h"

#include <QJsonObject>

SchoolAuthRemoteDataSource::SchoolAuthRemoteDataSource(std::shared_ptr<APIClient> publicClient,
                                                       std::shared_ptr<APIClient> authClient)
    : publicClient_(std::move(publicClient)), authClient_(std::move(authClient))
{
}

QCoro::Task<QJsonValue> SchoolAuthRemoteDataSource::searchSchools(QString query)
{
    QUrlQuery params;
    // QUrlQuery encodes the search text as the q parameter.
    params.addQueryItem(QStringLiteral("q"), query);
    std::shared_ptr<APIClient> client = publicClient_;
    QCoro::Task<QJsonValue> request = client->get(QStringLiteral("/institutions/public"), params);
    co_return co_await std::move(request);
}

QCoro::Task<QJsonValue> SchoolAuthRemoteDataSource::logIn(QString institutionId, QString username, QString pin)
{
    const QJsonObject body{{QStringLiteral("institutionId"), institutionId},
                           {QStringLiteral("username"), username},
                           {QStringLiteral("pin"), pin}};
    std::shared_ptr<APIClient> client = publicClient_;
    QCoro::Task<QJsonValue> request = client->post(QStringLiteral("/auth/institution/login"), body);
    co_return co_await std::move(request);
}

QCoro::Task<void> SchoolAuthRemoteDataSource::logOut(QString token)
{
    RequestOptions options;
    // The header is added per request because the public client sends no bearer of its own, so
    // this revokes exactly the token passed in.
    options.headers.append({QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token});
    std::shared_ptr<APIClient> client = publicClient_;
    // The response value is awaited and dropped; a failed request still ends the task with its
    // exception.
    QCoro::Task<QJsonValue> request = client->post(QStringLiteral("/auth/institution/logout"), QJsonValue::Undefined, options);
    co_await std::move(request);
}

QCoro::Task<QJsonValue> SchoolAuthRemoteDataSource::fetchSnapshot()
{
    // The one call that needs the pupil's own token goes through the authenticated client.
    std::shared_ptr<APIClient> client = authClient_;
    QCoro::Task<QJsonValue> request = client->get(QStringLiteral("/sync/snapshot"));
    co_return co_await std::move(request);
}
