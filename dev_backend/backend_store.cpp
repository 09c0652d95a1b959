/*
 * Opens the backend's SQLite file and brings it to the current schema version in two steps. open
 * creates the folder, refuses a file whose stored version is above kSchemaVersion, switches to WAL
 * journaling and runs every schema statement. seedAndRaise then runs the seeds and writes the new
 * version inside one transaction. storedVersion_ keeps the version read at open until a successful
 * seed raises it.
 */
#include "dev_backend/backend_store.h"

#include "app/core/db/database_exception.h"

#include <QDir>

std::expected<void, QString> BackendStore::open(const QString &folder, const QStringList &schema)
{
    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("cannot create the data folder ") + folder);
    path_ = QDir(folder).filePath(QStringLiteral("dev-backend.sqlite"));
    try {
        db_.open(path_);
        storedVersion_ = db_.userVersion();
        if (storedVersion_ > kSchemaVersion) {
            db_.close();
            return std::unexpected(QStringLiteral("%1 has version %2, newer than this backend (version %3); it is left as it is. "
                                                  "Start a backend built from newer code, or another --data folder.")
                                       .arg(path_)
                                       .arg(storedVersion_)
                                       .arg(kSchemaVersion));
        }
        db_.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        for (const QString &statement : schema)
            db_.exec(statement);
    } catch (const DatabaseException &error) {
        db_.close();
        return std::unexpected(QStringLiteral("cannot open ") + path_ + QStringLiteral(": ") + error.message());
    }
    return {};
}

std::expected<void, QString> BackendStore::seedAndRaise(const std::function<void()> &seed)
{
    try {
        db_.exec(QStringLiteral("BEGIN"));
        seed();
        // Set inside the transaction, before COMMIT, so the raised version and the seeded rows are
        // stored together or not at all.
        db_.setUserVersion(kSchemaVersion);
        db_.exec(QStringLiteral("COMMIT"));
    } catch (const DatabaseException &error) {
        try {
            // A rollback is sent only while a transaction is open, and a failure of it is
            // swallowed, so the returned message is always the seed's own error.
            if (db_.inTransaction())
                db_.exec(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseException &) {
            // SQLite rolls back on its own when the connection closes.
        }
        return std::unexpected(QStringLiteral("cannot seed ") + path_ + QStringLiteral(": ") + error.message());
    }
    storedVersion_ = kSchemaVersion;
    return {};
}
