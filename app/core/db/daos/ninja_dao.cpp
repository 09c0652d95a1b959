#include "app/core/db/daos/ninja_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/database_exception.h"

const NinjaProgress &NinjaDao::ninjaProgress() const { return db_.ninjaProgress(); }

NinjaProgressData NinjaDao::getOrCreate(DbSession &session, const NinjaProgress &table)
{
    // Read, insert when empty and read again, as one transaction: two callers cannot both insert.
    return session.transaction([&]() {
        auto rows = session.selectRows(table);
        if (rows.empty()) {
            session.insert(table, {});
            rows = session.selectRows(table);
        }
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("NinjaDao: expected one row in ninja_progress, found %1").arg(rows.size()));
        return rows.front();
    });
}

QCoro::Task<NinjaProgressData> NinjaDao::getNinjaProgress()
{
    const NinjaProgress *table = &db_.ninjaProgress();
    return db_.run([table](DbSession &s) { return getOrCreate(s, *table); });
}

QCoro::Task<void> NinjaDao::updateNinjaProgress(NinjaProgressCompanion changes)
{
    const NinjaProgress *table = &db_.ninjaProgress();
    return db_.run([table, columns = changes.toColumns()](DbSession &s) {
        const NinjaProgressData row = getOrCreate(s, *table);
        if (!columns.empty())
            s.update(*table, columns, QStringLiteral("\"id\" = ?"), {row.id});
    });
}

ValueStream<NinjaProgressData> NinjaDao::watchNinjaProgress()
{
    const NinjaProgress *table = &db_.ninjaProgress();
    return db_.watch<NinjaProgressData>({table->actualTableName()}, [table](DbSession &s) {
        auto rows = s.selectRows(*table);
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("NinjaDao: expected one row in ninja_progress, found %1").arg(rows.size()));
        return rows.front();
    });
}
