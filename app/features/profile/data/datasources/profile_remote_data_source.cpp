/*
 * Serializes the payload with toJson, so absent fields are not sent, and hands the PUT to the
 * shared API client.
 */
#include "app/features/profile/data/datasources/profile_remote_data_source.h"

QCoro::Task<QJsonValue> ProfileRemoteDataSource::updateProfile(UpdateProfilePayload payload)
{
    const QString path = QStringLiteral("/users/me");
    const QJsonObject body = toJson(payload);
    auto call = api_->put(path, body);
    const QJsonValue reply = co_await std::move(call);
    co_return reply;
}
