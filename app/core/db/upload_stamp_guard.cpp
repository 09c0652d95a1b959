/*
 * Builds and installs the SQLite trigger that lifts a row's change stamp above its upload stamp,
 * for any table that has both columns. applies checks for the two columns. install first adjusts
 * rows whose stamps are equal, then runs the statement from createStatement, and the resulting
 * trigger fires on each later update that names the change stamp.
 */
#include "app/core/db/upload_stamp_guard.h"

#include <QStringList>

namespace {
const QString kChangeStamp = QStringLiteral("last_modified_local");
const QString kUploadStamp = QStringLiteral("last_synced_local");

// Double quotes make SQLite read the name as an identifier.
QString uploadStampGuardQuoted(const QString &name) { return u'"' + name + u'"'; }
} // namespace

namespace UploadStampGuard {

bool applies(const TableInfo &table)
{
    return table.column(kChangeStamp) != nullptr && table.column(kUploadStamp) != nullptr;
}

QString triggerName(const TableInfo &table) { return table.actualTableName() + QStringLiteral("_change_after_upload"); }

QString createStatement(const TableInfo &table)
{
    const QString changeStamp = uploadStampGuardQuoted(kChangeStamp);
    const QString uploadStamp = uploadStampGuardQuoted(kUploadStamp);
    // The change stamp itself counts as a change: a writer that moved it meant the row to change.
    QStringList changed;
    // Each column except the upload stamp is compared with IS NOT, which treats NULL as a value,
    // so a column that stays NULL counts as unchanged.
    for (const ColumnDef &column : table.columns()) {
        if (column.name == kUploadStamp)
            continue;
        const QString name = uploadStampGuardQuoted(column.name);
        changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(name);
    }
    const QString tableName = uploadStampGuardQuoted(table.actualTableName());
    // Example: upload stamp 100, and a write sets change stamp 100 along with a new best. The WHEN
    // clause holds, so the inner UPDATE sets the change stamp to 101, which is above the upload
    // stamp, so the trigger does not fire again.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW "
                          "WHEN NEW.%4 IS NOT NULL AND NEW.%4 IS OLD.%4 AND NEW.%2 <= NEW.%4 AND (%5) "
                          "BEGIN UPDATE %3 SET %2 = NEW.%4 + 1 WHERE rowid = NEW.rowid; END;")
        .arg(uploadStampGuardQuoted(triggerName(table)), changeStamp, tableName, uploadStamp,
             changed.join(QStringLiteral(" OR ")));
}

void install(SqliteConnection &connection, const TableInfo &table)
{
    const QString tableName = uploadStampGuardQuoted(table.actualTableName());
    const QString changeStamp = uploadStampGuardQuoted(kChangeStamp);
    const QString uploadStamp = uploadStampGuardQuoted(kUploadStamp);
    // Moves the upload stamp one below an equal change stamp (both 100: the upload stamp becomes
    // 99), so the row reads as changed since its upload.
    connection.exec(QStringLiteral("UPDATE %1 SET %3 = %2 - 1 WHERE %3 IS NOT NULL AND %3 = %2;")
                        .arg(tableName, changeStamp, uploadStamp));
    connection.exec(createStatement(table));
}

} // namespace UploadStampGuard
