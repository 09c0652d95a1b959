#pragma once

#include "app/core/api/api_client.h"
#include "app/core/sync/bulk_sync_payload.h"
#include "app/core/sync/cloud_snapshot_payload.h"
#include "app/core/utils/wall_clock.h"

#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The three sync endpoints, through the authenticated REST client (so with the session's bearer token).
class SyncRepository {
public:
    SyncRepository(std::shared_ptr<APIClient> client, std::shared_ptr<WallClock> clock);
    virtual ~SyncRepository() = default;

    // GET "/sync/snapshot": the body must be a JSON object; every failure passes to the caller.
    virtual QCoro::Task<CloudSnapshotPayload> pullSnapshot();
    // GET "/games/ninja-config": the body when it is a JSON object, else none. Never fails.
    virtual QCoro::Task<std::optional<QJsonObject>> pullNinjaConfig();
    // POST "/sync/bulk"; the reply body is not read. Failures pass to the caller.
    virtual QCoro::Task<void> pushBulk(BulkSyncPayload payload);

private:
    std::shared_ptr<APIClient> client_;
    std::shared_ptr<WallClock> clock_;
};
