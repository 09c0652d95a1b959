#include "app/core/db/daos/ninja_dao.h"

#include "app/core/db/daos/single_row_access.h"

namespace {
using Access = SingleRowAccess<NinjaProgress>;
constexpr const char *owner = "NinjaDao";
} // namespace

const NinjaProgress &NinjaDao::ninjaProgress() const { return db_.ninjaProgress(); }

NinjaProgressData NinjaDao::getOrCreate(DbSession &session, const NinjaProgress &table) { return Access::getOrCreate(session, table, owner); }

QCoro::Task<NinjaProgressData> NinjaDao::getNinjaProgress() { return Access::get(db_, db_.ninjaProgress(), owner); }

QCoro::Task<void> NinjaDao::updateNinjaProgress(NinjaProgressCompanion changes)
{
    return Access::update(db_, db_.ninjaProgress(), owner, changes.toColumns());
}

ValueStream<NinjaProgressData> NinjaDao::watchNinjaProgress() { return Access::watch(db_, db_.ninjaProgress(), owner); }
