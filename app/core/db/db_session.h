#pragma once

// The query layer as the background thread sees it: statements on the one connection, the write check
// of the table descriptors, transactions, and a record of which tables a job changed so that their
// watchers can be told after commit. Only the database thread uses a session; the UI thread reaches it
// through AppDatabase::run.

#include "app/core/db/sql_value.h"
#include "app/core/db/sqlite_connection.h"
#include "app/core/db/table_info.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

enum class InsertMode { insert, insertOrReplace, insertOrIgnore };

class DbSession {
public:
    explicit DbSession(SqliteConnection &connection) : connection_(connection) {}
    DbSession(const DbSession &) = delete;
    DbSession &operator=(const DbSession &) = delete;
    ~DbSession();

    SqliteConnection &connection() { return connection_; }

    // Reads. Every value is bound as a parameter.
    std::vector<SqlRow> select(const QString &sql, const std::vector<SqlValue> &params = {});
    // SELECT * FROM table [WHERE where] [tail], read into the table's row class.
    template <typename T>
    std::vector<typename T::RowType> selectRows(const T &table, const QString &where = {},
                                                const std::vector<SqlValue> &params = {}, const QString &tail = {})
    {
        std::vector<typename T::RowType> rows;
        for (const SqlRow &row : select(selectSql(table, where, tail), params))
            rows.push_back(table.map(row));
        return rows;
    }
    template <typename T>
    std::optional<typename T::RowType> selectFirst(const T &table, const QString &where = {},
                                                   const std::vector<SqlValue> &params = {})
    {
        auto rows = selectRows(table, where, params, QStringLiteral("LIMIT 1"));
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }

    // Writes. Each runs the table's write check first and records the table as changed when the
    // statement changed a row. Each returns what SQLite reports: the last inserted row number or the
    // number of rows changed.
    qint64 insert(const TableInfo &table, const ColumnMap &columns, InsertMode mode = InsertMode::insert);
    // INSERT ... ON CONFLICT (conflictTarget) DO UPDATE SET c = excluded.c for every column given.
    qint64 insertOnConflictUpdate(const TableInfo &table, const ColumnMap &columns, const QStringList &conflictTarget);
    // UPDATE table SET (exactly `set`) [WHERE where]. An empty `set` runs nothing and yields 0.
    int update(const TableInfo &table, const ColumnMap &set, const QString &where = {},
               const std::vector<SqlValue> &whereParams = {});
    int deleteWhere(const TableInfo &table, const QString &where = {}, const std::vector<SqlValue> &params = {});
    // A custom statement that writes `tables` (told when it changed a row).
    int execute(const QString &sql, const std::vector<SqlValue> &params = {}, const QStringList &tables = {});

    // Runs `body` inside a transaction (a savepoint when nested): committed when it returns, rolled back
    // when it throws. Watchers hear about its changes only after the outermost commit.
    template <typename F>
    auto transaction(F &&body) -> decltype(body())
    {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                commit();
            } else {
                auto result = body();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return depth_ > 0; }

    // Tables changed by committed work since the last call.
    void markChanged(const QString &table);
    QSet<QString> takeChangedTables();

private:
    QString selectSql(const TableInfo &table, const QString &where, const QString &tail) const;
    SqliteStatement &statement(const QString &sql);
    int run(const QString &sql, const std::vector<SqlValue> &params);
    // `sql` [WHERE where]; records `table` as changed when a row changed.
    int runWrite(const TableInfo &table, QString sql, const QString &where, const std::vector<SqlValue> &params);
    void begin();
    void commit();
    void rollback();

    SqliteConnection &connection_;
    QHash<QString, std::shared_ptr<SqliteStatement>> cache_;
    int depth_ = 0;
    QSet<QString> committed_;
    QSet<QString> pending_; // changed inside the open transaction
};
