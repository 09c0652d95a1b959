#pragma once

#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_progress.h"

#include <qcoro/qcorotask.h>

class AppDatabase;

// Block-coding progress: the section row and the per-level stars.
class ZunoDao {
public:
    explicit ZunoDao(AppDatabase &db) : db_(db) {}
    const ZunoProgress &zunoProgress() const;
    const ZunoLevelProgress &zunoLevelProgress() const;

    // The first stored row; when there is none, one is inserted with section 1 and yielded.
    QCoro::Task<ZunoProgressData> getZunoProgress();
    // The sum of stars over every level (0 when there are none).
    QCoro::Task<qint64> getTotalZunoStars();

private:
    AppDatabase &db_;
};
