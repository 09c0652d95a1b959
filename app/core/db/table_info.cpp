/*
 * Describes one table's columns and keys, and derives from that list both the CREATE TABLE text
 * and the checks a write must pass. The constructor precomputes the names required on insert and
 * three 64-bit masks indexed by column position. A write's ColumnMap then goes one of two ways.
 * indexWrite is a bitmask pass that fills a ColumnSet or returns false. validateIntegrity and
 * checkWrite instead name each failing column and throw.
 */
#include "app/core/db/table_info.h"

#include "app/core/db/database_exception.h"

#include <bit>

namespace {
QString quoted(const QString &name) { return u'"' + name + u'"'; }

QString quotedList(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << quoted(n);
    return out.join(QStringLiteral(", "));
}
} // namespace

// Clauses come in a fixed order. For example, total_xp INTEGER NOT NULL with default 0 gives
// "total_xp" INTEGER NOT NULL DEFAULT (0). The parentheses let an expression such as sqlNowDefault
// serve as the default.
QString ColumnDef::definition() const
{
    QString def = quoted(name) + u' ' + sqlType + (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (autoIncrement)
        def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (unique)
        def += QStringLiteral(" UNIQUE");
    if (!sqlDefault.isEmpty())
        def += QStringLiteral(" DEFAULT (") + sqlDefault + u')';
    return def;
}

bool ColumnDef::requiredOnInsert(bool isRowNumber) const
{
    return !nullable && sqlDefault.isEmpty() && !clientDefault && !autoIncrement && !isRowNumber;
}

TableInfo::TableInfo(QString tableName, QString alias, std::vector<ColumnDef> columns, QStringList primaryKey,
                     std::vector<QStringList> uniqueKeys)
    : tableName_(std::move(tableName)), alias_(alias.isEmpty() ? tableName_ : std::move(alias)),
      columns_(std::move(columns)), primaryKey_(std::move(primaryKey)), uniqueKeys_(std::move(uniqueKeys))
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        const ColumnDef &c = columns_[i];
        // A single INTEGER primary key is the row number: an insert without it gets the next one.
        const bool rowNumber = primaryKey_ == QStringList{c.name} && c.sqlType == QLatin1String("INTEGER");
        // For example, daily_streak's id is the sole INTEGER primary key, so it is the row number
        // and not required. match_history's id is TEXT, so it stays required.
        const bool required = c.requiredOnInsert(rowNumber);
        if (required)
            requiredOnInsert_ << c.name;
        if (i < maxIndexedColumns) {
            const quint64 bit = quint64(1) << i;
            if (required)
                requiredMask_ |= bit;
            if (!c.nullable)
                notNullMask_ |= bit;
            if (c.clientDefault)
                clientDefaultMask_ |= bit;
        }
    }
}

int TableInfo::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool TableInfo::indexWrite(const ColumnMap &map, bool isInserting, ColumnSet &out) const
{
    // Beyond 64 columns some columns have no mask bit, so the bitmask pass cannot represent the
    // write.
    if (columns_.size() > maxIndexedColumns)
        return false;
    out.mask = 0;
    for (const auto &[name, value] : map) {
        const int index = columnIndex(name);
        // An unknown name, rowid included, fails here and sends the write to the general path,
        // whose check skips rowid.
        if (index < 0)
            return false;
        const quint64 bit = quint64(1) << index;
        if ((out.mask & bit) || ((notNullMask_ & bit) && isSqlNull(value)))
            return false;
        out.mask |= bit;
        out.values[index] = &value;
    }
    if (!isInserting)
        return true;
    // Visits each left-out client-default column once, because missing &= missing - 1 clears the
    // lowest set bit. For example, clientDefaultMask_ 0b101 and mask 0b001 give missing 0b100, so
    // countr_zero yields index 2 and the loop ends.
    for (quint64 missing = clientDefaultMask_ & ~out.mask; missing; missing &= missing - 1) {
        const int index = std::countr_zero(missing);
        const SqlValue &fallback = *columns_[index].clientDefault;
        if (columns_[index].nullable == false && isSqlNull(fallback))
            return false;
        out.mask |= quint64(1) << index;
        out.values[index] = &fallback;
    }
    // Passes only when every required column is now set. For example, requiredMask_ 0b110 with
    // mask 0b010 leaves 0b100 and returns false.
    return (requiredMask_ & ~out.mask) == 0;
}

const ColumnDef *TableInfo::column(const QString &name) const
{
    for (const ColumnDef &c : columns_)
        if (c.name == name)
            return &c;
    return nullptr;
}

std::vector<VerificationFailure> TableInfo::validateIntegrity(const ColumnMap &map, bool isInserting) const
{
    std::vector<VerificationFailure> failures;
    for (const auto &[name, value] : map) {
        if (name == QLatin1String("rowid"))
            continue;
        const ColumnDef *c = column(name);
        if (!c)
            failures.push_back({name, QStringLiteral("no such column in %1").arg(tableName_)});
        else if (!c->nullable && isSqlNull(value))
            failures.push_back({name, QStringLiteral("must not be null")});
    }
    // Each required column that findColumn does not find is reported separately, so one insert can
    // yield several failures.
    if (isInserting) {
        for (const QString &required : requiredOnInsert())
            if (!findColumn(map, required))
                failures.push_back({required, QStringLiteral("is required on insert")});
    }
    return failures;
}

void TableInfo::checkWrite(const ColumnMap &map, bool isInserting) const
{
    const auto failures = validateIntegrity(map, isInserting);
    if (failures.empty())
        return;
    QStringList texts;
    for (const auto &f : failures)
        texts << f.column + QStringLiteral(": ") + f.message;
    throw InvalidDataException(tableName_, texts);
}

ColumnMap TableInfo::withClientDefaults(ColumnMap map) const
{
    for (const ColumnDef &c : columns_)
        if (c.clientDefault && !findColumn(map, c.name))
            map.emplace_back(c.name, *c.clientDefault);
    return map;
}

QString TableInfo::createStatement(const QString &asName, const QStringList &withoutColumns) const
{
    QStringList parts;
    for (const ColumnDef &c : columns_)
        if (!withoutColumns.contains(c.name))
            parts << c.definition();
    // The table-level PRIMARY KEY is skipped when any column is AUTOINCREMENT, even one in
    // withoutColumns, since that column's definition carries PRIMARY KEY itself. So match_history
    // gets PRIMARY KEY ("id") and daily_streak does not.
    bool hasAutoIncrement = false;
    for (const ColumnDef &c : columns_)
        hasAutoIncrement = hasAutoIncrement || c.autoIncrement;
    if (!primaryKey_.isEmpty() && !hasAutoIncrement)
        parts << QStringLiteral("PRIMARY KEY (") + quotedList(primaryKey_) + u')';
    for (const QStringList &key : uniqueKeys_)
        parts << QStringLiteral("UNIQUE (") + quotedList(key) + u')';
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(asName.isEmpty() ? tableName_ : asName) + QStringLiteral(" (")
           + parts.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// Hashes the same two names operator== compares, so equal descriptors hash equally.
size_t qHash(const TableInfo &table, size_t seed)
{
    return ::qHash(table.aliasedName(), ::qHash(table.actualTableName(), seed));
}
