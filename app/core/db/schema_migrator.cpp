/*
 * Brings an SQLite file to schema version currentVersion, keyed on the file's user_version.
 * migrate sends a new file (version 0) to create and an older one to upgrade. create builds every
 * registered table, the upload-stamp guards and the default progress rows in one transaction.
 * upgrade walks a fixed list of blocks, each chosen by a test on the stored version; a block that
 * throws is reported through warn_ and skipped, and later blocks still run. Table definitions come
 * from the TableInfo list given to the constructor and are looked up by name through byName_.
 */
#include "app/core/db/schema_migrator.h"

#include "app/core/db/database_exception.h"
#include "app/core/db/upload_stamp_guard.h"

namespace {
// Wraps a name in double quotes so SQLite reads it as an identifier, e.g. users becomes "users".
QString quotedIdentifier(const QString &name) { return u'"' + name + u'"'; }

// Tables that receive one row of column defaults when they are created, both on a new file and in
// the upgrade blocks.
const QStringList progressDefaultTables = {QStringLiteral("maths_progress"), QStringLiteral("ninja_progress"),
                                           QStringLiteral("daily_streak")};

// One upgrade block: the statements that run together, ending at the first that fails.
struct UpgradeBlock {
    // Step number printed in the warning when the block fails; two blocks share 1.
    int row;
    // Tests the stored version; each block is tested on its own, so several can apply.
    bool (*applies)(int from);
    std::vector<std::function<void(SqliteConnection &)>> statements;
};
} // namespace

QStringList storedColumns(SqliteConnection &connection, const QString &table)
{
    QStringList names;
    for (const SqlRow &row : connection.query(QStringLiteral("PRAGMA table_info(%1);").arg(quotedIdentifier(table))))
        names << std::get<QString>(row.value(QStringLiteral("name")));
    return names;
}

SchemaMigrator::SchemaMigrator(std::vector<const TableInfo *> tables, WarningSink warn)
    : tables_(std::move(tables)), warn_(std::move(warn))
{
    // Keyed by stored table name; for a repeated name byName_ keeps only the later entry, while
    // tables_ keeps both.
    for (const TableInfo *t : tables_)
        byName_.insert(t->actualTableName(), t);
}

const TableInfo &SchemaMigrator::table(const QString &name) const
{
    const TableInfo *t = byName_.value(name);
    // The name must be registered: QHash::value yields nullptr for an unknown key, and Q_ASSERT
    // catches that only in builds with assertions.
    Q_ASSERT(t);
    return *t;
}

void SchemaMigrator::migrate(SqliteConnection &connection) const
{
    const int stored = connection.userVersion();
    // A file at the current version, including one whose earlier upgrade skipped blocks, is left
    // as it is.
    if (stored == currentVersion)
        return;
    // SQLite reports user_version 0 for a file that never set it, which is taken as a new file.
    if (stored == 0) {
        create(connection);
        // create already stored the version inside its own transaction.
        return;
    }
    upgrade(connection, stored);
    // Stored even when blocks failed, so the next open treats the file as current.
    connection.setUserVersion(currentVersion);
}

void SchemaMigrator::createTable(SqliteConnection &c, const QString &name) const
{
    c.exec(table(name).createStatement());
}

void SchemaMigrator::insertDefaultRow(SqliteConnection &c, const QString &name) const
{
    c.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES;").arg(quotedIdentifier(name)));
}

void SchemaMigrator::insertTuningRow(SqliteConnection &c) const
{
    // OR IGNORE makes a constraint conflict on the row with id 1 a no-op, so the block can run on
    // a file that already holds that row.
    c.exec(QStringLiteral("INSERT OR IGNORE INTO \"ninja_config_table\" (\"id\") VALUES (1);"));
}

void SchemaMigrator::create(SqliteConnection &connection) const
{
    // IMMEDIATE takes the write lock at once, so no other writer interleaves with the table
    // creations.
    connection.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    try {
        for (const TableInfo *t : tables_)
            connection.exec(t->createStatement());
        for (const TableInfo *t : tables_)
            if (UploadStampGuard::applies(*t))
                connection.exec(UploadStampGuard::createStatement(*t));
        for (const QString &name : progressDefaultTables)
            insertDefaultRow(connection, name);
        // Written before COMMIT so the version commits together with the tables; a failure leaves
        // version 0, and the next open runs create again.
        connection.setUserVersion(currentVersion);
        connection.exec(QStringLiteral("COMMIT;"));
    } catch (...) {
        // SQLite can already have ended the transaction after some errors; ROLLBACK without one
        // would throw and hide the first error.
        if (connection.inTransaction())
            connection.exec(QStringLiteral("ROLLBACK;"));
        throw;
    }
}

// The change stamps of the level table carry a non-constant default, which ALTER TABLE cannot add to a
// table that holds rows. The table is rebuilt instead, in one transaction: existing rows keep their
// values and get the upgrade time as change stamp and no upload stamp, so the next upload sends them.
void SchemaMigrator::addLevelStamps(SqliteConnection &c) const
{
    const QString name = QStringLiteral("zuno_level_progress");
    const QStringList existing = storedColumns(c, name);
    if (existing.isEmpty())
        throw DatabaseException(QStringLiteral("no such table: ") + name);
    if (existing.contains(QStringLiteral("last_modified_local")) && existing.contains(QStringLiteral("last_synced_local")))
        return; // already there (the table was created with them)

    const TableInfo &levels = table(name);
    const QString rebuilt = name + QStringLiteral("_upgrade");
    QStringList common;
    // Copies only the columns that the definition has and the file already stores, in definition
    // order; the two stamp columns are missing from the old file, so the copied rows take their
    // defaults.
    for (const ColumnDef &col : levels.columns())
        if (existing.contains(col.name))
            common << quotedIdentifier(col.name);
    c.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    try {
        // Removes a copy left behind by an earlier rebuild that stopped before its rename.
        c.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(quotedIdentifier(rebuilt)));
        c.exec(levels.createStatement(rebuilt));
        // The same list serves as both the insert and the select list, so each value lands in its
        // same-named column.
        c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3;")
                   .arg(quotedIdentifier(rebuilt), common.join(QStringLiteral(", ")), quotedIdentifier(name)));
        c.exec(QStringLiteral("DROP TABLE %1;").arg(quotedIdentifier(name)));
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2;").arg(quotedIdentifier(rebuilt), quotedIdentifier(name)));
        c.exec(QStringLiteral("COMMIT;"));
    } catch (...) {
        if (c.inTransaction())
            c.exec(QStringLiteral("ROLLBACK;"));
        throw;
    }
}

// Guards the upload stamps of every progress table, in one transaction: a file upgraded halfway would
// otherwise keep some tables unguarded at the new version.
void SchemaMigrator::guardUploadStamps(SqliteConnection &c) const
{
    c.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    try {
        for (const TableInfo *t : tables_)
            if (UploadStampGuard::applies(*t))
                UploadStampGuard::install(c, *t);
        c.exec(QStringLiteral("COMMIT;"));
    } catch (...) {
        if (c.inTransaction())
            c.exec(QStringLiteral("ROLLBACK;"));
        throw;
    }
}

// Adds the four school columns of users, skipping any an interrupted earlier upgrade already added.
void SchemaMigrator::addInstitutionColumns(SqliteConnection &c) const
{
    const TableInfo &users = table(QStringLiteral("users"));
    const QStringList existing = storedColumns(c, users.actualTableName());
    for (const QString &col : {QStringLiteral("institution_id"), QStringLiteral("institution_name"),
                               QStringLiteral("institution_code"), QStringLiteral("institution_role")}) {
        if (existing.contains(col))
            continue;
        // The text of each column comes from the users definition, so every listed name must exist
        // there; each ALTER runs on its own, outside any transaction.
        c.exec(QStringLiteral("ALTER TABLE \"users\" ADD COLUMN %1;").arg(users.column(col)->definition()));
    }
}

void SchemaMigrator::upgrade(SqliteConnection &connection, int from) const
{
    auto create = [this](const char *name) {
        return [this, name](SqliteConnection &c) { createTable(c, QLatin1String(name)); };
    };
    auto defaultRow = [this](const char *name) {
        return [this, name](SqliteConnection &c) { insertDefaultRow(c, QLatin1String(name)); };
    };
    auto drop = [](const char *name) {
        // IF EXISTS lets the block run on a file that never had the table.
        return [name](SqliteConnection &c) { c.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QLatin1String(name))); };
    };

    // Blocks run in list order. From version 9, rows 9 to 12 apply (v < 10, v < 12, v < 13, v <
    // 14) and none before them. From 12, only rows 11 and 12 apply. From 1, every block applies,
    // so row 8 drops and recreates tables that earlier blocks created.
    const std::vector<UpgradeBlock> blocks = {
        {1, [](int v) { return v == 1; }, {create("zuno_progress")}},
        {1, [](int v) { return v == 1; }, {create("zuno_level_progress")}},
        {2, [](int v) { return v < 3; }, {create("maths_progress"), defaultRow("maths_progress")}},
        {3, [](int v) { return v < 4; }, {create("ninja_progress"), defaultRow("ninja_progress")}},
        {4, [](int v) { return v < 5; }, {create("daily_streak"), defaultRow("daily_streak")}},
        {5, [](int v) { return v < 6; }, {create("quiz_attempts")}},
        {6, [](int v) { return v < 7; }, {drop("quiz_attempts"), create("quiz_attempts")}},
        {7, [](int v) { return v < 8; }, {create("match_history")}},
        {8, [](int v) { return v < 9; },
         {drop("maths_progress"), drop("ninja_progress"), drop("zuno_progress"), drop("daily_streak"),
          create("maths_progress"), create("ninja_progress"), create("zuno_progress"), create("daily_streak"),
          defaultRow("maths_progress"), defaultRow("ninja_progress"), defaultRow("daily_streak")}},
        {9, [](int v) { return v < 10; }, {[this](SqliteConnection &c) { addLevelStamps(c); }}},
        {10, [](int v) { return v < 12; },
         {create("ninja_config_table"), [this](SqliteConnection &c) { insertTuningRow(c); }}},
        {11, [](int v) { return v < 13; }, {[this](SqliteConnection &c) { addInstitutionColumns(c); }}},
        {12, [](int v) { return v < 14; }, {[this](SqliteConnection &c) { guardUploadStamps(c); }}},
    };

    for (const UpgradeBlock &block : blocks) {
        if (!block.applies(from))
            continue;
        // A failure ends only its own block; statements that already ran keep their effect unless
        // they opened a transaction of their own.
        try {
            for (const auto &statement : block.statements)
                statement(connection);
        } catch (const std::exception &e) {
            // With an empty sink the failure goes unreported, but the block is still skipped.
            if (warn_)
                warn_(QStringLiteral("SchemaMigrator: Upgrade step %1 from version %2 failed and was skipped")
                          .arg(block.row)
                          .arg(from),
                      QString::fromUtf8(e.what()));
        }
    }
}
