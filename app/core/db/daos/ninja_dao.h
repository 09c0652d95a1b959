#pragma once

#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

class AppDatabase;
class DbSession;

// Raduza Dired totals in `ninja_progress`, a single-row table.
class NinjaDao {
public:
    explicit NinjaDao(AppDatabase &db) : db_(db) {}
    const NinjaProgress &ninjaProgress() const;

    // The single row; inserted with every column at its default when the table is empty (atomically,
    // so two early callers make one row). More than one row is an error.
    QCoro::Task<NinjaProgressData> getNinjaProgress();
    // Sets exactly the present columns of the single row (created first if needed); the caller forms
    // the new values and the change stamp.
    QCoro::Task<void> updateNinjaProgress(NinjaProgressCompanion changes);
    // The single row, again after every change of the table; an error event while the table holds
    // no row or more than one.
    ValueStream<NinjaProgressData> watchNinjaProgress();

    // Adds a finished run as one job on the database thread: the row is made if needed, then
    // total_xp grows by `score`, highest_streak becomes the larger of itself and `combo`, and the row is
    // stamped as changed at `now`. Read and write in one statement, so a sync merge or a second run
    // recorded meanwhile loses nothing.
    QCoro::Task<void> recordRun(qint64 score, qint64 combo, QDateTime now);

    // The same get-or-create as one job on the database thread (for transactions).
    static NinjaProgressData getOrCreate(DbSession &session, const NinjaProgress &table);

private:
    AppDatabase &db_;
};
