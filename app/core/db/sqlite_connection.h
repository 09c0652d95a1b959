#pragma once

// A small RAII wrapper over the SQLite C library: one connection handle and its prepared statements.
// Not thread-safe; the database's background thread is the only user of its connection.

#include "app/core/db/sql_value.h"

#include <QString>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    // Parameters are 1-based, as in SQLite.
    void bind(int index, const SqlValue &value);
    void bindAll(const std::vector<SqlValue> &values);
    // Runs to the next row: true while a row is available, false when done. Throws DatabaseException.
    bool step();
    void reset();
    int columnCount() const;
    QString columnName(int index) const;
    // The result's column names, read once per prepared statement.
    const std::vector<QString> &columnNames() const;
    SqlValue column(int index) const;
    // The current row keyed by column name.
    SqlRow row() const;

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_;
    mutable std::vector<QString> columnNames_;
    mutable bool columnNamesRead_ = false;
};

class SqliteConnection {
public:
    SqliteConnection() = default;
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;
    ~SqliteConnection();

    // Opens (creating when missing) the file at `path`. Throws DatabaseException.
    void open(const QString &path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    SqliteStatement prepare(const QString &sql);
    // Runs one or more statements without parameters.
    void exec(const QString &sql);
    // Runs one statement with parameters; returns the rows it yields.
    std::vector<SqlRow> query(const QString &sql, const std::vector<SqlValue> &params = {});
    // Runs one statement with parameters; returns the number of rows it changed.
    int execute(const QString &sql, const std::vector<SqlValue> &params = {});

    qint64 lastInsertRowId() const;
    int changes() const;
    // Rows changed by every statement since the connection opened (SQLite leaves changes() as it was
    // after a statement that writes no rows, so a difference of this tells whether one did).
    qint64 totalChanges() const;
    bool inTransaction() const;
    int userVersion();
    void setUserVersion(int version);

    // Throws the connection's current error as a DatabaseException with `context` before it.
    [[noreturn]] void throwError(int code, const QString &context) const;

private:
    sqlite3 *db_ = nullptr;
};
