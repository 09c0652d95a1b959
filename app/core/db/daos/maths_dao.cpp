#include "app/core/db/daos/maths_dao.h"

#include "app/core/db/daos/single_row_access.h"

namespace {
using Access = SingleRowAccess<MathsProgress>;
constexpr const char *owner = "MathsDao";
} // namespace

const MathsProgress &MathsDao::mathsProgress() const { return db_.mathsProgress(); }

MathsProgressData MathsDao::getOrCreate(DbSession &session, const MathsProgress &table) { return Access::getOrCreate(session, table, owner); }

QCoro::Task<MathsProgressData> MathsDao::getMathsProgress() { return Access::get(db_, db_.mathsProgress(), owner); }

QCoro::Task<void> MathsDao::updateMathsProgress(MathsProgressCompanion changes)
{
    return Access::update(db_, db_.mathsProgress(), owner, changes.toColumns());
}

ValueStream<MathsProgressData> MathsDao::watchMathsProgress() { return Access::watch(db_, db_.mathsProgress(), owner); }
