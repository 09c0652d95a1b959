#pragma once

#include "app/core/db/app_database.h"
#include "app/core/db/db_session.h"
#include "app/core/session/session_epoch.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace epoch_checked_detail {
struct SessionMoved {};
} // namespace epoch_checked_detail

// Runs `body(DbSession &)` as one transaction on the database thread and, right before COMMIT, compares the
// session epoch with `noted`: when it moved (a sign-out's wipe or a new session may be queued behind us), the
// whole transaction rolls back and the task yields false. Without a noted epoch nothing is checked.
template <typename F>
QCoro::Task<bool> epochCheckedTransaction(AppDatabase &db, std::shared_ptr<SessionEpoch> epoch,
                                          std::optional<qint64> noted, F body)
{
    return db.run([epoch = std::move(epoch), noted, body = std::move(body)](DbSession &s) mutable {
        try {
            s.transaction([&]() {
                body(s);
                if (noted && epoch && epoch->value() != *noted)
                    throw epoch_checked_detail::SessionMoved{};
            });
            return true;
        } catch (const epoch_checked_detail::SessionMoved &) {
            return false;
        }
    });
}
