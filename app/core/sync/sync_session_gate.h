#pragma once

#include "app/core/managers/token_manager.h"
#include "app/core/session/session_epoch.h"
#include "app/core/sync/sync_ticket.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Ties every sync cycle to the session it started in: refuses syncing while a pupil's store still waits for
// the pupil's snapshot, and tells a running cycle when its session has ended or changed.
class SyncSessionGate {
public:
    SyncSessionGate(std::shared_ptr<SessionEpoch> epoch, std::shared_ptr<TokenManager> tokens);

    // The ticket of the present session. The epoch is read before anything else.
    QCoro::Task<SyncTicket> start();
    // True while `ticket` still describes the present session (same epoch, same pupil token).
    QCoro::Task<bool> isCurrent(SyncTicket ticket);
    // True while a pupil session waits for its snapshot to be merged in the present epoch.
    bool isGated() const;

    // Set by the pupil session flow after its snapshot merged, right before sync listening starts.
    void setMergedEpoch(qint64 epoch) { mergedEpoch_ = epoch; }
    std::optional<qint64> mergedEpoch() const { return mergedEpoch_; }
    const std::shared_ptr<SessionEpoch> &epoch() const { return epoch_; }

private:
    std::optional<QString> studentBearer() const;

    std::shared_ptr<SessionEpoch> epoch_;
    std::shared_ptr<TokenManager> tokens_;
    std::optional<qint64> mergedEpoch_;
};
