#pragma once

#include "app/core/db/app_database.h"
#include "app/features/games/zuno/domain/models/zuno_progress_state.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <memory>

// The puzzle progress as the two puzzle tables hold it. Every call is one job on the database thread.
class ZunoProgressLocalSource {
public:
    explicit ZunoProgressLocalSource(std::shared_ptr<AppDatabase> db) : db_(std::move(db)) {}

    // The section row (inserted with section 1 when there is none, in the same transaction, so that two
    // early readers cannot both insert one) and the stars of every level won.
    QCoro::Task<ZunoProgressState> load();

    // Records a win of `stars` on `levelId`; a stored better result is kept (stars never go down, even
    // when the caller's view of the table is stale). Yields the stars stored afterwards.
    QCoro::Task<int> saveBestStars(int levelId, int stars, QDateTime now);

    // Raises the highest unlocked section to at least `section`, inserting the row when there is none.
    // Yields the section stored afterwards.
    QCoro::Task<int> unlockSection(int section, QDateTime now);

private:
    std::shared_ptr<AppDatabase> db_;
};
