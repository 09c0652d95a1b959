#include "dev_backend/backend_store.h"

#include "app/core/db/database_exception.h"

#include <QDir>

std::expected<void, QString> BackendStore::open(const QString &folder, const QStringList &schema)
{
    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("cannot create the data folder ") + folder);
    const QString path = QDir(folder).filePath(QStringLiteral("dev-backend.sqlite"));
    try {
        db_.open(path);
        const int version = db_.userVersion();
        if (version != 0 && version != kSchemaVersion) {
            db_.close();
            return std::unexpected(QStringLiteral("%1 has version %2; this backend needs version %3. "
                                                  "Start with another --data folder or remove that file.")
                                       .arg(path)
                                       .arg(version)
                                       .arg(kSchemaVersion));
        }
        fresh_ = version == 0;
        db_.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        for (const QString &statement : schema)
            db_.exec(statement);
    } catch (const DatabaseException &error) {
        db_.close();
        return std::unexpected(QStringLiteral("cannot open ") + path + QStringLiteral(": ") + error.message());
    }
    return {};
}

void BackendStore::markReady() { db_.setUserVersion(kSchemaVersion); }
