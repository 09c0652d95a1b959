#pragma once

#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

class AppDatabase;
class DbSession;

// Maths-challenge totals in `maths_progress`, a single-row table.
class MathsDao {
public:
    explicit MathsDao(AppDatabase &db) : db_(db) {}
    const MathsProgress &mathsProgress() const;

    // The single row; inserted with every column at its default when the table is empty (atomically,
    // so two early callers make one row). More than one row is an error.
    QCoro::Task<MathsProgressData> getMathsProgress();
    // Sets exactly the present columns of the single row (created first if needed); the caller forms
    // the new values and the change stamp.
    QCoro::Task<void> updateMathsProgress(MathsProgressCompanion changes);
    // The single row, again after every change of the table; an error event while the table holds
    // no row or more than one.
    ValueStream<MathsProgressData> watchMathsProgress();

    // Changes of the totals written as changes, not as totals, so XP that another writer (a sync merge)
    // stored meanwhile is kept. Each is one job; the total never goes below 0.
    // A hint's cost: `xpChange` added to the total, and the change stamp. Gives the change the total took,
    // which is less than asked when the total stops at 0.
    QCoro::Task<qint64> addTotalXp(qint64 xpChange, QDateTime modified);
    // A finished solo run: `xpChange` added, the highest streak raised to `bestStreak`, one more game played,
    // and the change stamp.
    QCoro::Task<void> recordSoloRun(qint64 xpChange, qint64 bestStreak, QDateTime modified);

    // The same get-or-create as one job on the database thread (for transactions).
    static MathsProgressData getOrCreate(DbSession &session, const MathsProgress &table);

private:
    AppDatabase &db_;
};
