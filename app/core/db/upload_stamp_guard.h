#pragma once

// Keeps a change from hiding behind the last upload stamp of its row. Stamps are whole seconds from a clock that
// can stand still within a second or be set back, so a write after an upload may carry a change stamp at or
// below the row's upload stamp and would read as uploaded. A trigger on every table that carries both stamps
// moves such a change stamp to one second after the upload stamp, whoever writes the row.

#include "app/core/db/sqlite_connection.h"
#include "app/core/db/table_info.h"

#include <QString>

namespace UploadStampGuard {

// Whether `table` carries a change stamp and an upload stamp.
bool applies(const TableInfo &table);
// The trigger's name on `table`.
QString triggerName(const TableInfo &table);
// "CREATE TRIGGER IF NOT EXISTS ...": after an update that names the change stamp, leaves the upload stamp as it
// was and changes the row, a change stamp at or below the upload stamp becomes the upload stamp plus one second.
// A write that keeps every value (a game that did not beat its best) changes nothing.
QString createStatement(const TableInfo &table);

// For a file written before the trigger existed: a row whose change stamp equals its upload stamp may hold a
// change made in the upload's own second, which that version took for uploaded. Such rows go with the next
// upload (an unchanged row sent again costs nothing; the back end keeps the greater values). Then adds the trigger.
void install(SqliteConnection &connection, const TableInfo &table);

} // namespace UploadStampGuard
