#pragma once

// Access to a table that holds exactly one row, shared by the DAOs of such tables. `owner` is the
// calling DAO's class name (a string literal); it and the table's name appear in the error texts.

#include "app/core/db/app_database.h"
#include "app/core/db/database_exception.h"
#include "app/core/db/db_session.h"
#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

#include <vector>

template <typename T>
class SingleRowAccess {
public:
    using Row = typename T::RowType;

    // The single row; inserted with every column at its default when the table is empty. Read, insert
    // and read again run as one transaction, so two callers cannot both insert. More than one row is
    // an error.
    static Row getOrCreate(DbSession &session, const T &table, const char *owner)
    {
        return session.transaction([&]() {
            auto rows = session.selectRows(table);
            if (rows.empty()) {
                session.insert(table, {});
                rows = session.selectRows(table);
            }
            return onlyRow(std::move(rows), table, owner);
        });
    }

    static QCoro::Task<Row> get(AppDatabase &db, const T &table, const char *owner)
    {
        return db.run([target = &table, owner](DbSession &s) { return getOrCreate(s, *target, owner); });
    }

    // Sets exactly `columns` on the single row (created first if needed).
    static QCoro::Task<void> update(AppDatabase &db, const T &table, const char *owner, ColumnMap columns)
    {
        return db.run([target = &table, owner, columns = std::move(columns)](DbSession &s) {
            const Row row = getOrCreate(s, *target, owner);
            if (!columns.empty())
                s.update(*target, columns, QStringLiteral("\"id\" = ?"), {row.id});
        });
    }

    // The single row after every change of the table; an error event while it holds no row or more.
    static ValueStream<Row> watch(AppDatabase &db, const T &table, const char *owner)
    {
        return db.watch<Row>({table.actualTableName()}, [target = &table, owner](DbSession &s) {
            return onlyRow(s.selectRows(*target), *target, owner);
        });
    }

private:
    static Row onlyRow(std::vector<Row> rows, const T &table, const char *owner)
    {
        if (rows.size() != 1)
            throw DatabaseException(QStringLiteral("%1: expected one row in %2, found %3")
                                        .arg(QLatin1String(owner), table.actualTableName())
                                        .arg(rows.size()));
        return std::move(rows.front());
    }
};
