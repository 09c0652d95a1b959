#include "app/core/db/daos/zuno_dao.h"

#include "app/core/db/app_database.h"

const ZunoProgress &ZunoDao::zunoProgress() const { return db_.zunoProgress(); }
const ZunoLevelProgress &ZunoDao::zunoLevelProgress() const { return db_.zunoLevelProgress(); }

QCoro::Task<ZunoProgressData> ZunoDao::getZunoProgress()
{
    const ZunoProgress *table = &db_.zunoProgress();
    return db_.run([table](DbSession &s) {
        // One transaction, so two early callers cannot both insert a first row.
        return s.transaction([&]() {
            if (auto first = s.selectFirst(*table))
                return *first;
            ZunoProgressCompanion initial;
            initial.highestUnlockedSection = qint64(1);
            const qint64 id = s.insert(*table, initial.toColumns());
            auto row = s.selectFirst(*table, QStringLiteral("\"id\" = ?"), {id});
            if (!row)
                throw DatabaseException(QStringLiteral("ZunoDao: the inserted progress row is missing"));
            return *row;
        });
    });
}

QCoro::Task<qint64> ZunoDao::getTotalZunoStars()
{
    return db_.run([](DbSession &s) {
        const auto rows = s.select(QStringLiteral("SELECT SUM(\"stars_earned\") AS total FROM \"zuno_level_progress\";"));
        return rows.empty() ? qint64(0) : SqlCodec<std::optional<qint64>>::read(rows.front().value(QStringLiteral("total")), QStringLiteral("total")).value_or(0);
    });
}
