#include "app/core/db/daos/streak_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/database_exception.h"

const DailyStreak &StreakDao::dailyStreak() const { return db_.dailyStreak(); }

DailyStreakData StreakDao::getOrCreate(DbSession &session, const DailyStreak &table)
{
    // Read, insert when empty and read again, as one transaction: two callers cannot both insert.
    return session.transaction([&]() {
        auto rows = session.selectRows(table);
        if (rows.empty()) {
            session.insert(table, {});
            rows = session.selectRows(table);
        }
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("StreakDao: expected one row in daily_streak, found %1").arg(rows.size()));
        return rows.front();
    });
}

QCoro::Task<DailyStreakData> StreakDao::getDailyStreak()
{
    const DailyStreak *table = &db_.dailyStreak();
    return db_.run([table](DbSession &s) { return getOrCreate(s, *table); });
}

QCoro::Task<void> StreakDao::updateDailyStreak(DailyStreakCompanion changes)
{
    const DailyStreak *table = &db_.dailyStreak();
    return db_.run([table, columns = changes.toColumns()](DbSession &s) {
        const DailyStreakData row = getOrCreate(s, *table);
        if (!columns.empty())
            s.update(*table, columns, QStringLiteral("\"id\" = ?"), {row.id});
    });
}

ValueStream<DailyStreakData> StreakDao::watchDailyStreak()
{
    const DailyStreak *table = &db_.dailyStreak();
    return db_.watch<DailyStreakData>({table->actualTableName()}, [table](DbSession &s) {
        auto rows = s.selectRows(*table);
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("StreakDao: expected one row in daily_streak, found %1").arg(rows.size()));
        return rows.front();
    });
}
