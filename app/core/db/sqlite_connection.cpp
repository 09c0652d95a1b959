/*
 * Thin owner of one sqlite3 handle and its prepared statements. SqliteConnection opens the file
 * with extended result codes, then prepares and runs SQL; query and execute prepare a statement,
 * bind SqlValues by position, step it to the end and let it finalize when it leaves scope.
 * SqliteStatement turns each result column into a SqlValue and each row into a SqlRow keyed by
 * cached column names. Every failure goes through throwFor, which throws DatabaseException with
 * the connection's message and extended code and the SQL or context in front.
 */
#include "app/core/db/sqlite_connection.h"

#include "app/core/db/database_exception.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <utility>

namespace {
[[noreturn]] void throwFor(sqlite3 *db, int code, const QString &context)
{
    // Without a handle there is no connection error to read, so the message and code come from the
    // result code alone.
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseException(context.isEmpty() ? text : context + QStringLiteral(": ") + text, extended);
}
} // namespace

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), columnNames_(std::move(other.columnNames_)),
      columnNamesRead_(std::exchange(other.columnNamesRead_, false))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        // Finalizes the statement this object owns before taking the other's, so it is not leaked.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        columnNames_ = std::move(other.columnNames_);
        columnNamesRead_ = std::exchange(other.columnNamesRead_, false);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::bind(int index, const SqlValue &value)
{
    int rc = SQLITE_OK;
    if (isSqlNull(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto i = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        // Encoded on the stack for the usual short texts; SQLite copies the bytes.
        const QString &text = std::get<QString>(value);
        QStringEncoder encoder(QStringEncoder::Utf8);
        // requiredSpace gives an upper bound; the real byte length comes from the end pointer
        // appendToBuffer returns.
        QVarLengthArray<char, 256> utf8(encoder.requiredSpace(text.size()));
        const char *end = encoder.appendToBuffer(utf8.data(), text);
        // SQLITE_TRANSIENT is needed because the buffer is freed when this branch ends.
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(end - utf8.constData()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        throwFor(db_, rc, QStringLiteral("Could not bind parameter %1").arg(index));
}

void SqliteStatement::bindAll(const std::vector<SqlValue> &values)
{
    for (size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i) + 1, values[i]);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwFor(db_, rc, QString::fromUtf8(sqlite3_sql(stmt_)));
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    // After this, every parameter reads as NULL until it is bound again.
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int index) const { return QString::fromUtf8(sqlite3_column_name(stmt_, index)); }

const std::vector<QString> &SqliteStatement::columnNames() const
{
    // A statement that SQLite re-prepared after a schema change can have other columns.
    if (!columnNamesRead_ || static_cast<int>(columnNames_.size()) != columnCount()) {
        const int n = columnCount();
        columnNames_.clear();
        columnNames_.reserve(n);
        for (int i = 0; i < n; ++i)
            columnNames_.push_back(columnName(i));
        columnNamesRead_ = true;
    }
    return columnNames_;
}

SqlValue SqliteStatement::column(int index) const
{
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(stmt_, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, index);
    case SQLITE_NULL:
        return SqlValue{};
    // Covers TEXT and also BLOB, whose bytes are decoded as UTF-8; the byte count is read after
    // the text so that it measures the text form.
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, index));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, index));
    }
    }
}

SqlRow SqliteStatement::row() const
{
    const std::vector<QString> &names = columnNames();
    SqlRow r;
    r.reserve(static_cast<qsizetype>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        r.insert(names[i], column(static_cast<int>(i)));
    return r;
}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::open(const QString &path)
{
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int extended = db ? sqlite3_extended_errcode(db) : rc;
        // sqlite3_open_v2 can hand back a handle even when it fails; it is closed here, and
        // closing a null handle does nothing.
        sqlite3_close_v2(db);
        throw DatabaseException(QStringLiteral("Could not open %1: %2").arg(path, text), extended);
    }
    // Makes sqlite3_errcode and the step and exec results carry extended codes.
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
}

void SqliteConnection::close()
{
    if (db_) {
        // close_v2 defers the real close until every statement of the handle is finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

SqliteStatement SqliteConnection::prepare(const QString &sql)
{
    if (!db_)
        throw DatabaseException(QStringLiteral("The database connection is not open"));
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The tail is ignored, so only the first statement of sql is compiled; exec runs several.
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwFor(db_, rc, sql);
    return SqliteStatement(db_, stmt);
}

void SqliteConnection::exec(const QString &sql)
{
    if (!db_)
        throw DatabaseException(QStringLiteral("The database connection is not open"));
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwFor(db_, rc, sql);
}

std::vector<SqlRow> SqliteConnection::query(const QString &sql, const std::vector<SqlValue> &params)
{
    SqliteStatement stmt = prepare(sql);
    stmt.bindAll(params);
    std::vector<SqlRow> rows;
    while (stmt.step())
        rows.push_back(stmt.row());
    return rows;
}

int SqliteConnection::execute(const QString &sql, const std::vector<SqlValue> &params)
{
    SqliteStatement stmt = prepare(sql);
    stmt.bindAll(params);
    // Steps to SQLITE_DONE, dropping any rows, so the changes count below belongs to this
    // statement.
    while (stmt.step()) {
    }
    return changes();
}

qint64 SqliteConnection::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int SqliteConnection::changes() const { return db_ ? sqlite3_changes(db_) : 0; }
qint64 SqliteConnection::totalChanges() const { return db_ ? sqlite3_total_changes64(db_) : 0; }
// SQLite leaves autocommit mode while a transaction is open.
bool SqliteConnection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

int SqliteConnection::userVersion()
{
    const auto rows = query(QStringLiteral("PRAGMA user_version;"));
    // An empty result leaves the version at 0, the same as a new file.
    if (rows.empty())
        return 0;
    return static_cast<int>(SqlCodec<qint64>::read(rows.front().value(QStringLiteral("user_version")),
                                                   QStringLiteral("user_version")));
}

void SqliteConnection::setUserVersion(int version) { exec(QStringLiteral("PRAGMA user_version = %1;").arg(version)); }

void SqliteConnection::throwError(int code, const QString &context) const { throwFor(db_, code, context); }
