#pragma once

// The query layer as the background thread sees it: statements on the one connection, the write check
// of the table descriptors, transactions, and a record of which tables a job changed so that their
// watchers can be told after commit. Only the database thread uses a session; the UI thread reaches it
// through AppDatabase::run.

#include "app/core/db/db_record.h"
#include "app/core/db/sql_value.h"
#include "app/core/db/sqlite_connection.h"
#include "app/core/db/table_info.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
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
        using Row = typename T::RowType;
        Shape &shape = tableSelect(table, where, tail);
        if (shape.fieldColumns.empty() || shape.resultColumns != shape.statement->columnCount())
            mapFields(shape, recordColumns<Row>());
        // No other statement runs until the rows are read, so the cached shape stays where it is.
        SqliteStatement *stmt = shape.statement.get();
        const std::vector<int> &fieldColumns = shape.fieldColumns;
        const std::vector<QString> &fieldNames = shape.fieldNames;
        std::vector<Row> rows;
        try {
            stmt->bindAll(params);
            while (stmt->step())
                rows.push_back(recordFromFields<Row>(
                    [&](size_t i) { return fieldColumns[i] < 0 ? SqlValue{} : stmt->column(fieldColumns[i]); }, fieldNames));
        } catch (...) {
            stmt->reset();
            throw;
        }
        stmt->reset();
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
    // What a statement built from a table descriptor looks like, so that its prepared statement is
    // found again without building its text.
    enum class ShapeKind : quint8 { insert, insertOrReplace, insertOrIgnore, upsert, update, remove, select };
    struct ShapeKey {
        const TableInfo *table = nullptr;
        ShapeKind kind = ShapeKind::select;
        quint64 columns = 0; // written columns, by position
        quint64 target = 0;  // conflict target of an upsert, by position
        QString where;
        QString tail;
        bool operator==(const ShapeKey &) const = default;
    };
    friend size_t qHash(const ShapeKey &key, size_t seed);
    struct Shape {
        std::shared_ptr<SqliteStatement> statement;
        // Reads into a row class: the result column of each field (-1: not in the result).
        std::vector<int> fieldColumns;
        std::vector<QString> fieldNames;
        int resultColumns = -1;
    };

    QString selectSql(const TableInfo &table, const QString &where, const QString &tail) const;
    SqliteStatement &statement(const QString &sql);
    Shape &shaped(const ShapeKey &key, const std::function<QString()> &sql);
    Shape &tableSelect(const TableInfo &table, const QString &where, const QString &tail);
    void mapFields(Shape &shape, std::vector<QString> fieldNames);
    int run(const QString &sql, const std::vector<SqlValue> &params);
    // Runs a prepared statement whose parameters `bind` sets; the number of rows it changed.
    template <typename Bind>
    int runPrepared(SqliteStatement &stmt, Bind &&bind);
    // The write as its statement shape: the columns in table order, then `extra` parameters.
    int runShaped(const ShapeKey &key, const std::function<QString()> &sql, const TableInfo::ColumnSet &set,
                  const std::vector<SqlValue> &extra);
    // `sql` [WHERE where]; records `table` as changed when a row changed.
    int runWrite(const TableInfo &table, QString sql, const QString &where, const std::vector<SqlValue> &params);
    qint64 insertGeneral(const TableInfo &table, const ColumnMap &given, InsertMode mode);
    qint64 upsertGeneral(const TableInfo &table, const ColumnMap &given, const QStringList &conflictTarget);
    int updateGeneral(const TableInfo &table, const ColumnMap &set, const QString &where,
                      const std::vector<SqlValue> &whereParams);
    void begin();
    void commit();
    void rollback();

    SqliteConnection &connection_;
    QHash<QString, std::shared_ptr<SqliteStatement>> cache_;
    QHash<ShapeKey, Shape> shapes_;
    int depth_ = 0;
    // A handful of table names each; kept as lists so that a statement adds no allocation.
    std::vector<QString> committed_;
    std::vector<QString> pending_; // changed inside the open transaction
};
