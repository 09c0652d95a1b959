#pragma once

#include "app/core/db/app_database.h"
#include "app/core/db/tables/maths_progress_data.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <memory>

// The maths totals as the single `maths_progress` row holds them. XP is written as a change against the
// stored total, never as a total, so XP that a sync merge stored meanwhile is kept. Every call is one job on
// the database thread and holds the database until it ends.
class MathsProgressLocalSource {
public:
    explicit MathsProgressLocalSource(std::shared_ptr<AppDatabase> db) : db_(std::move(db)) {}

    // The single row, created with its defaults when there is none.
    QCoro::Task<MathsProgressData> load();
    // A paid hint: `xpChange` added to the total (never below 0); gives the change the total took.
    QCoro::Task<qint64> addHintCost(qint64 xpChange, QDateTime modified);
    // A finished run: `xpChange` added, the highest streak raised to `bestStreak`, one more game played.
    QCoro::Task<void> recordRun(qint64 xpChange, qint64 bestStreak, QDateTime modified);

private:
    std::shared_ptr<AppDatabase> db_;
};
