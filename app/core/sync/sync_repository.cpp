/*
 * Calls the three sync endpoints through the shared API client and logs each request. Snapshot and
 * push failures pass straight to the caller. A failed ninja config pull is logged as a warning and
 * reported as no value.
 */
#include "app/core/sync/sync_repository.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"

SyncRepository::SyncRepository(std::shared_ptr<APIClient> client, std::shared_ptr<WallClock> clock)
    : client_(std::move(client)), clock_(std::move(clock))
{
}

QCoro::Task<CloudSnapshotPayload> SyncRepository::pullSnapshot()
{
    AppLogger::d(QStringLiteral("SyncRepository: Pulling cloud snapshot..."));
    auto request = client_->get(QStringLiteral("/sync/snapshot"));
    const QJsonValue body = co_await std::move(request);
    // A reply that is valid JSON but not an object, such as an array, is turned into a
    // FormatException before parsing.
    if (!body.isObject())
        throw FormatException(QStringLiteral("the sync snapshot is not a JSON object"));
    // The payload is parsed with the clock's current time, read after the reply has arrived.
    co_return CloudSnapshotPayload::fromJson(body.toObject(), clock_->now());
}

QCoro::Task<std::optional<QJsonObject>> SyncRepository::pullNinjaConfig()
{
    AppLogger::d(QStringLiteral("SyncRepository: Pulling ninja config..."));
    // Both the app's own exceptions and standard ones are caught, so this pull never fails; a body
    // that is not an object also falls through to no value.
    try {
        auto request = client_->get(QStringLiteral("/games/ninja-config"));
        const QJsonValue body = co_await std::move(request);
        if (body.isObject())
            co_return body.toObject();
    } catch (const AppException &e) {
        AppLogger::w(QStringLiteral("Failed to pull ninja config: ") + e.toString());
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("Failed to pull ninja config: ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<void> SyncRepository::pushBulk(BulkSyncPayload payload)
{
    AppLogger::d(QStringLiteral("SyncRepository: Pushing bulk payload to cloud..."));
    // The payload is serialised before the request, so an error in toJson throws before anything
    // is sent.
    const QJsonObject body = payload.toJson();
    auto request = client_->post(QStringLiteral("/sync/bulk"), body);
    // The reply is awaited only for success or failure; its body is dropped.
    co_await std::move(request);
    AppLogger::d(QStringLiteral("SyncRepository: Push successful!"));
}
