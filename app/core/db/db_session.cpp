#include "app/core/db/db_session.h"

#include "app/core/db/database_exception.h"

namespace {
QString quoted(const QString &name) { return u'"' + name + u'"'; }
constexpr int maxCachedStatements = 64;
} // namespace

DbSession::~DbSession()
{
    // Statements must be finalised before their connection closes.
    cache_.clear();
}

SqliteStatement &DbSession::statement(const QString &sql)
{
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        (*it)->reset();
        return **it;
    }
    if (cache_.size() >= maxCachedStatements)
        cache_.clear();
    auto stmt = std::make_shared<SqliteStatement>(connection_.prepare(sql));
    cache_.insert(sql, stmt);
    return *stmt;
}

std::vector<SqlRow> DbSession::select(const QString &sql, const std::vector<SqlValue> &params)
{
    SqliteStatement &stmt = statement(sql);
    std::vector<SqlRow> rows;
    try {
        stmt.bindAll(params);
        while (stmt.step())
            rows.push_back(stmt.row());
    } catch (...) {
        stmt.reset();
        throw;
    }
    stmt.reset();
    return rows;
}

int DbSession::run(const QString &sql, const std::vector<SqlValue> &params)
{
    SqliteStatement &stmt = statement(sql);
    const qint64 before = connection_.totalChanges();
    try {
        stmt.bindAll(params);
        while (stmt.step()) {
        }
    } catch (...) {
        stmt.reset();
        throw;
    }
    stmt.reset();
    // changes() still holds the previous write's count after a statement that wrote no rows.
    return connection_.totalChanges() == before ? 0 : connection_.changes();
}

QString DbSession::selectSql(const TableInfo &table, const QString &where, const QString &tail) const
{
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(table.actualTableName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!tail.isEmpty())
        sql += u' ' + tail;
    return sql + u';';
}

qint64 DbSession::insert(const TableInfo &table, const ColumnMap &given, InsertMode mode)
{
    const ColumnMap columns = table.withClientDefaults(given);
    table.checkWrite(columns, true);
    QString verb = QStringLiteral("INSERT");
    if (mode == InsertMode::insertOrReplace)
        verb = QStringLiteral("INSERT OR REPLACE");
    else if (mode == InsertMode::insertOrIgnore)
        verb = QStringLiteral("INSERT OR IGNORE");
    QString sql = verb + QStringLiteral(" INTO ") + quoted(table.actualTableName());
    std::vector<SqlValue> params;
    if (columns.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES;");
    } else {
        QStringList names, marks;
        for (const auto &[name, value] : columns) {
            names << quoted(name);
            marks << QStringLiteral("?");
            params.push_back(value);
        }
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + QStringLiteral(");");
    }
    if (run(sql, params) > 0)
        markChanged(table.actualTableName());
    return connection_.lastInsertRowId();
}

qint64 DbSession::insertOnConflictUpdate(const TableInfo &table, const ColumnMap &given, const QStringList &conflictTarget)
{
    const ColumnMap columns = table.withClientDefaults(given);
    table.checkWrite(columns, true);
    QStringList names, marks, sets, target;
    std::vector<SqlValue> params;
    for (const auto &[name, value] : columns) {
        names << quoted(name);
        marks << QStringLiteral("?");
        sets << quoted(name) + QStringLiteral(" = excluded.") + quoted(name);
        params.push_back(value);
    }
    for (const QString &t : conflictTarget)
        target << quoted(t);
    QString sql = QStringLiteral("INSERT INTO ") + quoted(table.actualTableName());
    if (columns.empty())
        sql += QStringLiteral(" DEFAULT VALUES;");
    else
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',')
               + QStringLiteral(") ON CONFLICT (") + target.join(u',') + QStringLiteral(") DO UPDATE SET ")
               + sets.join(QStringLiteral(", ")) + u';';
    if (run(sql, params) > 0)
        markChanged(table.actualTableName());
    return connection_.lastInsertRowId();
}

int DbSession::update(const TableInfo &table, const ColumnMap &set, const QString &where,
                      const std::vector<SqlValue> &whereParams)
{
    if (set.empty())
        return 0;
    table.checkWrite(set, false);
    QStringList sets;
    std::vector<SqlValue> params;
    for (const auto &[name, value] : set) {
        sets << quoted(name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    QString sql = QStringLiteral("UPDATE ") + quoted(table.actualTableName()) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const int changed = run(sql + u';', params);
    if (changed > 0)
        markChanged(table.actualTableName());
    return changed;
}

int DbSession::deleteWhere(const TableInfo &table, const QString &where, const std::vector<SqlValue> &params)
{
    QString sql = QStringLiteral("DELETE FROM ") + quoted(table.actualTableName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const int changed = run(sql + u';', params);
    if (changed > 0)
        markChanged(table.actualTableName());
    return changed;
}

int DbSession::execute(const QString &sql, const std::vector<SqlValue> &params, const QStringList &tables)
{
    const int changed = run(sql, params);
    if (changed > 0)
        for (const QString &t : tables)
            markChanged(t);
    return changed;
}

void DbSession::begin()
{
    if (depth_ == 0)
        connection_.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    else
        connection_.exec(QStringLiteral("SAVEPOINT s%1;").arg(depth_));
    ++depth_;
}

void DbSession::commit()
{
    --depth_;
    if (depth_ > 0) {
        connection_.exec(QStringLiteral("RELEASE s%1;").arg(depth_));
        return;
    }
    try {
        connection_.exec(QStringLiteral("COMMIT;"));
    } catch (...) {
        ++depth_; // still open; the caller's rollback closes it
        throw;
    }
    committed_.unite(pending_);
    pending_.clear();
}

void DbSession::rollback()
{
    --depth_;
    try {
        if (depth_ > 0) {
            connection_.exec(QStringLiteral("ROLLBACK TO s%1;").arg(depth_));
            connection_.exec(QStringLiteral("RELEASE s%1;").arg(depth_));
            return;
        }
        if (connection_.inTransaction())
            connection_.exec(QStringLiteral("ROLLBACK;"));
    } catch (...) {
        // The original error matters more than a failed rollback.
    }
    if (depth_ == 0)
        pending_.clear();
}

void DbSession::markChanged(const QString &table)
{
    if (depth_ > 0)
        pending_.insert(table);
    else
        committed_.insert(table);
}

QSet<QString> DbSession::takeChangedTables()
{
    QSet<QString> out;
    out.swap(committed_);
    return out;
}
