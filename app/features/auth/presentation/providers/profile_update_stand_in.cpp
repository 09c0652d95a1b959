/*
 * Sends a partial PUT of the user's own profile, with the request's failure turned into a failed
 * VoidResult by the wrapper under the name updateProfile.
 */
#include "app/features/auth/presentation/providers/profile_update_stand_in.h"

#include "app/core/api/api_client.h"
#include "app/core/utils/exception_wrapper.h"

QCoro::Task<VoidResult> putOwnProfile(std::shared_ptr<APIClient> client, QJsonObject fields)
{
    auto put = [client, fields]() -> QCoro::Task<void> {
        QCoro::Task<QJsonValue> request = client->put(QStringLiteral("/users/me"), fields);
        co_await std::move(request);
    };
    QCoro::Task<VoidResult> running = exceptionWrapper(std::move(put), QStringLiteral("updateProfile"));
    co_return co_await std::move(running);
}
