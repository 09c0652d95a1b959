/*
 * Runs the SQL of one database-thread session through prepared statements kept in two caches: one
 * keyed by statement text, and one keyed by a statement's shape (table, kind, written-column
 * bitmask, conflict target, where, tail), so writes built from a descriptor find their statement
 * without building its text. Writes that indexWrite accepts take the shaped path. Others fall back
 * to a general path that adds client defaults, calls checkWrite and builds the text on every call.
 * Each write that changed a row records its table: in a pending list while a transaction is open,
 * moved to the committed list by the outermost commit, and handed out once by takeChangedTables.
 */
#include "app/core/db/db_session.h"

#include "app/core/db/database_exception.h"

#include <bit>

namespace {
QString quoted(const QString &name) { return u'"' + name + u'"'; }
// Each cache is emptied as a whole once it holds 64 entries, so later uses prepare their
// statements again.
constexpr int maxCachedStatements = 64;

// The quoted names of the columns in `mask`, in table order.
QStringList quotedColumns(const TableInfo &table, quint64 mask)
{
    QStringList names;
    // mask &= mask - 1 clears the lowest set bit and countr_zero gives that bit's position, so the
    // names come out in ascending column order: mask 0b1010 yields column 1, then column 3.
    for (; mask; mask &= mask - 1)
        names << quoted(table.columns()[std::countr_zero(mask)].name);
    return names;
}

QString insertVerb(InsertMode mode)
{
    switch (mode) {
    case InsertMode::insertOrReplace:
        return QStringLiteral("INSERT OR REPLACE");
    case InsertMode::insertOrIgnore:
        return QStringLiteral("INSERT OR IGNORE");
    case InsertMode::insert:
        break;
    }
    return QStringLiteral("INSERT");
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

void addOnce(std::vector<QString> &tables, const QString &table)
{
    // A linear scan suits lists of a few names; it keeps first-seen order and drops duplicates.
    for (const QString &t : tables)
        if (t == table)
            return;
    tables.push_back(table);
}
} // namespace

size_t qHash(const DbSession::ShapeKey &key, size_t seed)
{
    // The descriptor is keyed by its address, so two descriptor objects for the same table get
    // separate entries.
    seed = qHashMulti(seed, quintptr(key.table), quint8(key.kind), key.columns, key.target);
    if (!key.where.isEmpty())
        seed = qHash(key.where, seed);
    if (!key.tail.isEmpty())
        seed = qHash(key.tail, seed);
    return seed;
}

DbSession::~DbSession()
{
    // Statements must be finalised before their connection closes.
    cache_.clear();
    // Shapes hold prepared statements too, so they are released here for the same reason.
    shapes_.clear();
}

SqliteStatement &DbSession::statement(const QString &sql)
{
    auto it = cache_.find(sql);
    if (it != cache_.end())
        return **it; // every use resets its statement when done
    // A miss on a full cache drops every cached statement before the new one is prepared and
    // inserted.
    if (cache_.size() >= maxCachedStatements)
        cache_.clear();
    auto stmt = std::make_shared<SqliteStatement>(connection_.prepare(sql));
    cache_.insert(sql, stmt);
    return *stmt;
}

DbSession::Shape &DbSession::shaped(const ShapeKey &key, const std::function<QString()> &sql)
{
    auto it = shapes_.find(key);
    if (it != shapes_.end())
        return *it;
    if (shapes_.size() >= maxCachedStatements)
        shapes_.clear();
    Shape shape;
    // The text comes from a callback, so it is built only on a cache miss.
    shape.statement = std::make_shared<SqliteStatement>(connection_.prepare(sql()));
    return *shapes_.insert(key, std::move(shape));
}

DbSession::Shape &DbSession::tableSelect(const TableInfo &table, const QString &where, const QString &tail)
{
    const ShapeKey key{&table, ShapeKind::select, 0, 0, where, tail};
    return shaped(key, [&]() { return selectSql(table, where, tail); });
}

void DbSession::mapFields(Shape &shape, std::vector<QString> fieldNames)
{
    // For each field, the result column of the same name is found by a linear search. -1 marks a
    // field missing from the result, which selectRows reads as NULL. resultColumns keeps the
    // width, so selectRows remaps when the prepared statement's column count differs.
    const std::vector<QString> &columns = shape.statement->columnNames();
    shape.fieldColumns.clear();
    for (const QString &name : fieldNames) {
        int found = -1;
        for (size_t i = 0; i < columns.size() && found < 0; ++i)
            if (columns[i] == name)
                found = static_cast<int>(i);
        shape.fieldColumns.push_back(found);
    }
    shape.fieldNames = std::move(fieldNames);
    shape.resultColumns = static_cast<int>(columns.size());
}

std::vector<SqlRow> DbSession::select(const QString &sql, const std::vector<SqlValue> &params)
{
    SqliteStatement &stmt = statement(sql);
    std::vector<SqlRow> rows;
    // On a failure the statement is reset before rethrowing, and on success it is reset after the
    // last row, so the cached statement can be bound again.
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

template <typename Bind>
int DbSession::runPrepared(SqliteStatement &stmt, Bind &&bind)
{
    // Sampled before binding: if the total is the same afterwards (for example 10 before and 10
    // after), the result is 0 even though changes() may still report 3 from an earlier write.
    const qint64 before = connection_.totalChanges();
    try {
        bind(stmt);
        // Steps to the end; any result rows are discarded.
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

int DbSession::run(const QString &sql, const std::vector<SqlValue> &params)
{
    return runPrepared(statement(sql), [&](SqliteStatement &stmt) { stmt.bindAll(params); });
}

int DbSession::runShaped(const ShapeKey &key, const std::function<QString()> &sql, const TableInfo::ColumnSet &set,
                         const std::vector<SqlValue> &extra)
{
    Shape &shape = shaped(key, sql);
    return runPrepared(*shape.statement, [&](SqliteStatement &stmt) {
        // SQLite parameters start at 1. The set columns are bound in ascending bit order, matching
        // the order quotedColumns uses for the text, and the extra values follow. Example: mask
        // 0b101 binds values[0] at 1 and values[2] at 2, and the first extra value at 3.
        int index = 1;
        for (quint64 mask = set.mask; mask; mask &= mask - 1)
            stmt.bind(index++, *set.values[std::countr_zero(mask)]);
        for (const SqlValue &value : extra)
            stmt.bind(index++, value);
    });
}

QString DbSession::selectSql(const TableInfo &table, const QString &where, const QString &tail) const
{
    // Example: where "\"id\" = ?" with tail "LIMIT 1" gives SELECT * FROM "t" WHERE "id" = ? LIMIT
    // 1; with the table's actual name in place of t.
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(table.actualTableName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!tail.isEmpty())
        sql += u' ' + tail;
    return sql + u';';
}

qint64 DbSession::insert(const TableInfo &table, const ColumnMap &given, InsertMode mode)
{
    TableInfo::ColumnSet set;
    if (!table.indexWrite(given, true, set))
        return insertGeneral(table, given, mode);
    // Each insert mode is its own kind, so the same columns under different modes get separate
    // statements.
    const ShapeKind kind = mode == InsertMode::insertOrReplace ? ShapeKind::insertOrReplace
                           : mode == InsertMode::insertOrIgnore ? ShapeKind::insertOrIgnore
                                                                : ShapeKind::insert;
    const ShapeKey key{&table, kind, set.mask, 0, {}, {}};
    const int changed = runShaped(key, [&]() {
        QString sql = insertVerb(mode) + QStringLiteral(" INTO ") + quoted(table.actualTableName());
        // With no columns the statement uses DEFAULT VALUES, since a column list cannot be empty.
        if (set.mask == 0)
            return sql + QStringLiteral(" DEFAULT VALUES;");
        return sql + QStringLiteral(" (") + quotedColumns(table, set.mask).join(u',') + QStringLiteral(") VALUES (")
               + placeholders(std::popcount(set.mask)) + QStringLiteral(");");
    }, set, {});
    // Only a changed row marks the table, so an INSERT OR IGNORE that hit a conflict wakes no
    // watcher.
    if (changed > 0)
        markChanged(table.actualTableName());
    return connection_.lastInsertRowId();
}

qint64 DbSession::insertGeneral(const TableInfo &table, const ColumnMap &given, InsertMode mode)
{
    // The general path adds the client defaults and calls checkWrite, then builds the text on
    // every call; run() still reuses a prepared statement with the same text.
    const ColumnMap columns = table.withClientDefaults(given);
    table.checkWrite(columns, true);
    QString sql = insertVerb(mode) + QStringLiteral(" INTO ") + quoted(table.actualTableName());
    std::vector<SqlValue> params;
    if (columns.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES;");
    } else {
        QStringList names;
        for (const auto &[name, value] : columns) {
            names << quoted(name);
            params.push_back(value);
        }
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + placeholders(names.size()) + QStringLiteral(");");
    }
    if (run(sql, params) > 0)
        markChanged(table.actualTableName());
    return connection_.lastInsertRowId();
}

qint64 DbSession::insertOnConflictUpdate(const TableInfo &table, const ColumnMap &given, const QStringList &conflictTarget)
{
    TableInfo::ColumnSet set;
    quint64 target = 0;
    bool indexed = table.indexWrite(given, true, set);
    // The target's order is part of the statement, so only a target in table order takes the fast path.
    int previous = -1;
    for (const QString &name : conflictTarget) {
        const int index = table.columnIndex(name);
        // Strictly ascending positions are required. Example: a target (uid, id) with uid at
        // position 3 and id at 0 stops at id, because 0 is not above 3, and the write goes to
        // upsertGeneral.
        indexed = indexed && index > previous && index < TableInfo::maxIndexedColumns;
        if (!indexed)
            break;
        // Bit i marks column i, the same encoding as the written-column mask.
        target |= quint64(1) << index;
        previous = index;
    }
    if (!indexed)
        return upsertGeneral(table, given, conflictTarget);
    const ShapeKey key{&table, ShapeKind::upsert, set.mask, target, {}, {}};
    const int changed = runShaped(key, [&]() {
        QString sql = QStringLiteral("INSERT INTO ") + quoted(table.actualTableName());
        if (set.mask == 0)
            return sql + QStringLiteral(" DEFAULT VALUES;");
        QStringList sets;
        // Every written column is updated from excluded, the row whose insert met the conflict.
        for (const QString &name : quotedColumns(table, set.mask))
            sets << name + QStringLiteral(" = excluded.") + name;
        return sql + QStringLiteral(" (") + quotedColumns(table, set.mask).join(u',') + QStringLiteral(") VALUES (")
               + placeholders(std::popcount(set.mask)) + QStringLiteral(") ON CONFLICT (")
               + quotedColumns(table, target).join(u',') + QStringLiteral(") DO UPDATE SET ") + sets.join(QStringLiteral(", "))
               + u';';
    }, set, {});
    if (changed > 0)
        markChanged(table.actualTableName());
    return connection_.lastInsertRowId();
}

qint64 DbSession::upsertGeneral(const TableInfo &table, const ColumnMap &given, const QStringList &conflictTarget)
{
    const ColumnMap columns = table.withClientDefaults(given);
    table.checkWrite(columns, true);
    QStringList names, sets, target;
    std::vector<SqlValue> params;
    for (const auto &[name, value] : columns) {
        names << quoted(name);
        sets << quoted(name) + QStringLiteral(" = excluded.") + quoted(name);
        params.push_back(value);
    }
    for (const QString &t : conflictTarget)
        target << quoted(t);
    QString sql = QStringLiteral("INSERT INTO ") + quoted(table.actualTableName());
    // With no columns the statement has no ON CONFLICT clause.
    if (columns.empty())
        sql += QStringLiteral(" DEFAULT VALUES;");
    else
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + placeholders(names.size())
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
    TableInfo::ColumnSet columns;
    if (!table.indexWrite(set, false, columns))
        return updateGeneral(table, set, where, whereParams);
    // The where text is part of the key, so the same text with different whereParams reuses one
    // statement.
    const ShapeKey key{&table, ShapeKind::update, columns.mask, 0, where, {}};
    const int changed = runShaped(key, [&]() {
        QStringList sets;
        for (const QString &name : quotedColumns(table, columns.mask))
            sets << name + QStringLiteral(" = ?");
        QString sql = QStringLiteral("UPDATE ") + quoted(table.actualTableName()) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql + u';';
    }, columns, whereParams);
    if (changed > 0)
        markChanged(table.actualTableName());
    return changed;
}

int DbSession::updateGeneral(const TableInfo &table, const ColumnMap &set, const QString &where,
                             const std::vector<SqlValue> &whereParams)
{
    table.checkWrite(set, false);
    QStringList sets;
    std::vector<SqlValue> params;
    for (const auto &[name, value] : set) {
        sets << quoted(name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    // The WHERE values follow the SET values, matching the order of the ? marks.
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    return runWrite(table, QStringLiteral("UPDATE ") + quoted(table.actualTableName()) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")),
                    where, params);
}

int DbSession::deleteWhere(const TableInfo &table, const QString &where, const std::vector<SqlValue> &params)
{
    const ShapeKey key{&table, ShapeKind::remove, 0, 0, where, {}};
    const int changed = runShaped(key, [&]() {
        QString sql = QStringLiteral("DELETE FROM ") + quoted(table.actualTableName());
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql + u';';
    }, TableInfo::ColumnSet{}, params);
    if (changed > 0)
        markChanged(table.actualTableName());
    return changed;
}

int DbSession::runWrite(const TableInfo &table, QString sql, const QString &where, const std::vector<SqlValue> &params)
{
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
    // Custom SQL names its tables through the caller; all of them are marked when any row changed.
    if (changed > 0)
        for (const QString &t : tables)
            markChanged(t);
    return changed;
}

void DbSession::begin()
{
    // The outermost level takes the write lock at once with BEGIN IMMEDIATE. Nested levels use
    // savepoints named by their depth: the first nested begin creates s1, and the commit that
    // brings depth from 2 back to 1 releases s1.
    if (depth_ == 0)
        connection_.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    else
        connection_.exec(QStringLiteral("SAVEPOINT s%1;").arg(depth_));
    ++depth_;
}

void DbSession::commit()
{
    // Decrementing first makes depth_ name the savepoint that the matching begin created.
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
    // Pending tables move to the committed list only after COMMIT succeeds, so watchers hear only
    // of committed changes.
    for (const QString &t : pending_)
        addOnce(committed_, t);
    pending_.clear();
}

void DbSession::rollback()
{
    --depth_;
    try {
        if (depth_ > 0) {
            // ROLLBACK TO undoes the savepoint's work but leaves the savepoint open, so RELEASE
            // follows to close it.
            connection_.exec(QStringLiteral("ROLLBACK TO s%1;").arg(depth_));
            connection_.exec(QStringLiteral("RELEASE s%1;").arg(depth_));
            return;
        }
        // ROLLBACK is sent only while the connection reports an open transaction.
        if (connection_.inTransaction())
            connection_.exec(QStringLiteral("ROLLBACK;"));
    } catch (...) {
        // The original error matters more than a failed rollback.
    }
    // Only the outermost rollback discards the pending names.
    if (depth_ == 0)
        pending_.clear();
}

void DbSession::markChanged(const QString &table)
{
    // Inside a transaction names wait in pending_; outside one, a statement's change goes straight
    // to committed_.
    addOnce(depth_ > 0 ? pending_ : committed_, table);
}

QSet<QString> DbSession::takeChangedTables()
{
    QSet<QString> out;
    if (committed_.empty())
        return out;
    for (const QString &t : committed_)
        out.insert(t);
    // Clearing the list makes each change reported only once.
    committed_.clear();
    return out;
}
