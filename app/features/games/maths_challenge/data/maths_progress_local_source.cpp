#include "app/features/games/maths_challenge/data/maths_progress_local_source.h"

#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/tables/maths_progress_data.h"

// Each call copies the database pointer before its first suspension: the job finishes even when the source
// goes meanwhile.

QCoro::Task<MathsProgressData> MathsProgressLocalSource::load()
{
    const auto db = db_;
    MathsDao dao(*db);
    auto read = dao.getMathsProgress();
    MathsProgressData row = co_await std::move(read);
    co_return row;
}

QCoro::Task<qint64> MathsProgressLocalSource::addHintCost(qint64 xpChange, QDateTime modified)
{
    const auto db = db_;
    MathsDao dao(*db);
    auto write = dao.addTotalXp(xpChange, modified);
    const qint64 taken = co_await std::move(write);
    co_return taken;
}

QCoro::Task<void> MathsProgressLocalSource::recordRun(qint64 xpChange, qint64 bestStreak, QDateTime modified)
{
    const auto db = db_;
    MathsDao dao(*db);
    auto write = dao.recordSoloRun(xpChange, bestStreak, modified);
    co_await std::move(write);
}
