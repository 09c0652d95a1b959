#pragma once

#include "app/core/db/tables/ninja_config_table_companion.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/sync/cloud_snapshot_payload.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

class AppDatabase;
class DbSession;

// Folds server data into the local store without lowering any local counter. Runs on the database thread,
// inside the caller's transaction; never writes a change stamp, so a merge makes no clean row pending.
namespace SnapshotMerge {

// What the back end sent is on the back end: a progress row that, merged, holds nothing beyond the server's values
// (a row the merge inserts, or one whose local values the server's all reach) is stamped as uploaded at
// `stampTime` or its own change stamp, whichever is later; a row holding more stays as pending as it was.
// Throws on a database error or a `played_dates` text (either side) that is not a JSON array of texts.
void apply(DbSession &session, const AppDatabase &db, const CloudSnapshotPayload &payload, const QDateTime &stampTime);

// The ten tuning values of the Raduza Dired row 1, each sanitised; `now` becomes `last_synced_at`.
NinjaConfigTableCompanion ninjaConfigCompanion(const QJsonObject &config, const QDateTime &now);
// One tuning value: missing, null, another type, unparsable or non-finite text, or below `minimum` gives
// `fallback`.
double sanitize(const QJsonValue &value, double fallback, double minimum);

} // namespace SnapshotMerge

// A complete users row from a server profile object (every column given, null included), so that an upsert
// replaces the whole local row. An "institution" that is not an object, or a text field holding another type,
// throws FormatException.
UsersCompanion snapshotUserCompanion(const QString &userId, const QJsonObject &profile);
