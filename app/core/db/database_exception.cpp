/*
 * Formats database errors, naming SQLite's result code when there is one, and builds the
 * invalid-data message by joining the column failures with "; ".
 */
#include "app/core/db/database_exception.h"

QString DatabaseException::toString() const
{
    if (sqliteCode_ == 0)
        return QStringLiteral("DatabaseException: ") + message();
    return QStringLiteral("DatabaseException(SQLite %1): %2").arg(sqliteCode_).arg(message());
}

InvalidDataException::InvalidDataException(QString table, QStringList failures)
    : DatabaseException(QStringLiteral("Invalid data for %1: %2").arg(table, failures.join(QStringLiteral("; ")))),
      failures_(std::move(failures))
{
}
