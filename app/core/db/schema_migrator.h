#pragma once

// Brings a database file to the current schema when it is opened: the creation step for a new file
// and the step-by-step upgrade for a file written by an earlier release.

#include "app/core/db/sqlite_connection.h"
#include "app/core/db/table_info.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class SchemaMigrator {
public:
    static constexpr int currentVersion = 14;

    // Called with a warning line and the error's text for every upgrade block that failed.
    using WarningSink = std::function<void(const QString &message, const QString &error)>;

    // `tables` in registration order.
    SchemaMigrator(std::vector<const TableInfo *> tables, WarningSink warn);

    // Reads `user_version` and runs the creation step (0), the upgrade step (anything but 0 and the
    // current version) or nothing, then stores the current version.
    void migrate(SqliteConnection &connection) const;

    // Creates every table and the default progress rows and stores the current version, all in one
    // transaction: an interrupted first start leaves an empty file at version 0.
    void create(SqliteConnection &connection) const;
    // Runs the upgrade blocks that apply to `from`. A failing block is skipped (and reported); the
    // next block still runs.
    void upgrade(SqliteConnection &connection, int from) const;

private:
    const TableInfo &table(const QString &name) const;
    void createTable(SqliteConnection &c, const QString &name) const;
    void insertDefaultRow(SqliteConnection &c, const QString &name) const;
    void insertTuningRow(SqliteConnection &c) const;
    void addLevelStamps(SqliteConnection &c) const;
    void addInstitutionColumns(SqliteConnection &c) const;
    void guardUploadStamps(SqliteConnection &c) const;

    std::vector<const TableInfo *> tables_;
    QHash<QString, const TableInfo *> byName_;
    WarningSink warn_;
};

// Names of the columns of `table` as the file stores them (empty when the table does not exist).
QStringList storedColumns(SqliteConnection &connection, const QString &table);
