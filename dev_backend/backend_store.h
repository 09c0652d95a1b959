#pragma once

#include "app/core/db/sqlite_connection.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>

// The backend's SQLite file "dev-backend.sqlite" in the data folder, with its own `user_version`. A kept folder
// follows the code: a file of an older version gets the tables and seeds it lacks and is raised to this version,
// its rows kept; a file of a newer version is refused and left as it is. Nothing here ever resets or deletes it.
class BackendStore {
public:
    // Raise by one with any change that adds a table or a seed: kept files of the version before get them at their
    // next start. (A column added to an existing table would also need an upgrade step of its own.)
    static constexpr int kSchemaVersion = 3;

    // Opens or creates the file and creates the tables of `schema` that are missing. A file of a newer version is
    // refused before anything is written to it.
    std::expected<void, QString> open(const QString &folder, const QStringList &schema);
    // The version the file had when it was opened: 0 for a new file.
    int storedVersion() const { return storedVersion_; }
    // A new file or one of an older version: the seeds must run.
    bool needsSeeds() const { return storedVersion_ < kSchemaVersion; }
    // Runs `seed` (which inserts only what is missing) and raises the stored version, in one transaction: on a
    // failure the file keeps its old version and rows, and the next start tries again.
    std::expected<void, QString> seedAndRaise(const std::function<void()> &seed);
    SqliteConnection &db() { return db_; }

private:
    SqliteConnection db_;
    QString path_;
    int storedVersion_ = 0;
};
