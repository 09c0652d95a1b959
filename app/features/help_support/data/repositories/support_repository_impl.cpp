/*
 * Sends an issue report as a JSON body with the title, description, program version, platform and
 * device model.
 */
#include "app/features/help_support/data/repositories/support_repository_impl.h"

#include "app/core/api/api_client.h"

#include <QJsonObject>

SupportRepositoryImpl::SupportRepositoryImpl(std::shared_ptr<APIClient> client) : client_(std::move(client)) {}

QCoro::Task<void> SupportRepositoryImpl::reportIssue(QString appVersion, QString description, QString deviceModel,
                                                     QString platform, QString title)
{
    QJsonObject body;
    body.insert(QStringLiteral("title"), title);
    body.insert(QStringLiteral("description"), description);
    body.insert(QStringLiteral("appVersion"), appVersion);
    body.insert(QStringLiteral("platform"), platform);
    body.insert(QStringLiteral("deviceModel"), deviceModel);
    // The local copy keeps the client alive inside the coroutine while the request is awaited. The
    // reply is dropped, and any error thrown at the await passes to the caller.
    std::shared_ptr<APIClient> client = client_;
    QCoro::Task<QJsonValue> sending = client->post(QStringLiteral("/support/report-issue"), body);
    co_await std::move(sending);
}
