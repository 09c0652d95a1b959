#include "app/core/db/daos/maths_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/database_exception.h"

const MathsProgress &MathsDao::mathsProgress() const { return db_.mathsProgress(); }

MathsProgressData MathsDao::getOrCreate(DbSession &session, const MathsProgress &table)
{
    // Read, insert when empty and read again, as one transaction: two callers cannot both insert.
    return session.transaction([&]() {
        auto rows = session.selectRows(table);
        if (rows.empty()) {
            session.insert(table, {});
            rows = session.selectRows(table);
        }
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("MathsDao: expected one row in maths_progress, found %1").arg(rows.size()));
        return rows.front();
    });
}

QCoro::Task<MathsProgressData> MathsDao::getMathsProgress()
{
    const MathsProgress *table = &db_.mathsProgress();
    return db_.run([table](DbSession &s) { return getOrCreate(s, *table); });
}

QCoro::Task<void> MathsDao::updateMathsProgress(MathsProgressCompanion changes)
{
    const MathsProgress *table = &db_.mathsProgress();
    return db_.run([table, columns = changes.toColumns()](DbSession &s) {
        const MathsProgressData row = getOrCreate(s, *table);
        if (!columns.empty())
            s.update(*table, columns, QStringLiteral("\"id\" = ?"), {row.id});
    });
}

ValueStream<MathsProgressData> MathsDao::watchMathsProgress()
{
    const MathsProgress *table = &db_.mathsProgress();
    return db_.watch<MathsProgressData>({table->actualTableName()}, [table](DbSession &s) {
        auto rows = s.selectRows(*table);
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("MathsDao: expected one row in maths_progress, found %1").arg(rows.size()));
        return rows.front();
    });
}
