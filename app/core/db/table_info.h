#pragma once

#include "app/core/db/db_record.h"
#include "app/core/db/sql_value.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// One column of a table as its CREATE statement declares it.
struct ColumnDef {
    QString name{};
    QString sqlType{};              // "INTEGER", "TEXT", "REAL"
    bool nullable = false;
    QString sqlDefault{};           // default expression, empty when none
    std::optional<SqlValue> clientDefault{}; // filled in by the application when an insert leaves the column out
    bool autoIncrement = false;   // INTEGER PRIMARY KEY AUTOINCREMENT
    bool unique = false;          // column UNIQUE constraint
    bool dateTime = false;        // INTEGER seconds since the epoch

    // The column's definition inside CREATE TABLE and ALTER TABLE ADD COLUMN.
    QString definition() const;
    // Required on insert: NOT NULL, no default of either kind, not the row number.
    bool requiredOnInsert(bool isRowNumber) const;
};

// One failing column of a write check.
struct VerificationFailure {
    QString column;
    QString message;
};

// What every table descriptor knows: names, columns in order, keys, the write check and the DDL.
class TableInfo {
public:
    TableInfo(QString tableName, QString alias, std::vector<ColumnDef> columns, QStringList primaryKey,
              std::vector<QStringList> uniqueKeys);
    virtual ~TableInfo() = default;

    const QString &actualTableName() const { return tableName_; }
    // The table name unless the descriptor was made as an alias ("excluded" in upserts).
    const QString &aliasedName() const { return alias_; }
    const std::vector<ColumnDef> &columns() const { return columns_; }
    const ColumnDef *column(const QString &name) const;
    // Position of a column in columns(), or -1.
    int columnIndex(const QString &name) const;
    const QStringList &primaryKey() const { return primaryKey_; }
    const std::vector<QStringList> &uniqueKeys() const { return uniqueKeys_; }
    const QStringList &requiredOnInsert() const { return requiredOnInsert_; }

    // Columns of `map` that break the table's rules: present null on a NOT NULL column, an unknown column,
    // and for an insert also a required column left out.
    std::vector<VerificationFailure> validateIntegrity(const ColumnMap &map, bool isInserting) const;
    // Throws InvalidDataException when validateIntegrity finds anything.
    void checkWrite(const ColumnMap &map, bool isInserting) const;
    // The column map an insert writes: `map` plus the client defaults of the columns it leaves out.
    ColumnMap withClientDefaults(ColumnMap map) const;

    // A write's columns by position, found without building any text: `mask` has bit i set for
    // columns()[i], and `values[i]` points at its value. Only for tables of at most 64 columns.
    struct ColumnSet {
        quint64 mask = 0;
        std::array<const SqlValue *, 64> values{};
    };
    static constexpr int maxIndexedColumns = 64;
    // Fills `out` for `map` (plus the client defaults when inserting) when the write passes the write
    // check and names every column once; false when it does not (the caller then takes the general
    // path, whose check reports the failure). The values stay owned by `map` and the descriptor.
    bool indexWrite(const ColumnMap &map, bool isInserting, ColumnSet &out) const;

    // "CREATE TABLE IF NOT EXISTS ...", optionally under another name or without some columns
    // (older schemas are these definitions minus the columns later versions added).
    QString createStatement(const QString &asName = {}, const QStringList &withoutColumns = {}) const;

    bool operator==(const TableInfo &other) const
    {
        return tableName_ == other.tableName_ && alias_ == other.alias_;
    }

private:
    QString tableName_;
    QString alias_;
    std::vector<ColumnDef> columns_;
    QStringList primaryKey_;
    std::vector<QStringList> uniqueKeys_;
    // Worked out once: the write check runs for every statement.
    QStringList requiredOnInsert_;
    quint64 requiredMask_ = 0;
    quint64 notNullMask_ = 0;
    quint64 clientDefaultMask_ = 0;
};

size_t qHash(const TableInfo &table, size_t seed = 0);

// A descriptor with its row class and companion.
template <typename Row, typename Companion>
class Table : public TableInfo {
public:
    using RowType = Row;
    using CompanionType = Companion;
    using TableInfo::TableInfo;

    // The reader: one result row (optionally with "prefix." keys) to a row of this table.
    Row map(const SqlRow &row, const QString &tablePrefix = {}) const { return recordFromSql<Row>(row, tablePrefix); }
};

// The "now" default of date-time columns: the engine's current whole Unix second.
inline const QString sqlNowDefault = QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)");
