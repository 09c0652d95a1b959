#pragma once

#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_progress.h"
#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

class AppDatabase;
class DbSession;

// Block-coding progress: the section row and the per-level stars.
class ZunoDao {
public:
    explicit ZunoDao(AppDatabase &db) : db_(db) {}
    const ZunoProgress &zunoProgress() const;
    const ZunoLevelProgress &zunoLevelProgress() const;

    // The first stored row; when there is none, one is inserted with section 1 and yielded.
    QCoro::Task<ZunoProgressData> getZunoProgress();
    // The same as one job on the database thread (for transactions).
    static ZunoProgressData getOrCreate(DbSession &session, const ZunoProgress &table);
    // The sum of stars over every level (0 when there are none).
    QCoro::Task<qint64> getTotalZunoStars();
    // The same sum, again after every change of `zuno_level_progress`.
    ValueStream<qint64> watchTotalZunoStars();
    static qint64 totalZunoStars(DbSession &session);

private:
    AppDatabase &db_;
};
