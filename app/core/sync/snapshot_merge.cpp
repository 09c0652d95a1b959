/*
 * Merges a server snapshot into the local tables, and builds the ninja tuning row and the users
 * row from server JSON. apply passes each part of the payload that is present to its own merge, in
 * a fixed order: maths, ninja, zuno, zuno levels, streak, quiz attempts, matches. Each progress
 * merge writes the larger of the local and server counters. It then calls markAsUploaded only when
 * the server's values reach every local one, so progress the server lacks stays pending for the
 * next push. Quiz attempts and new matches are written with status "synced" instead; matches
 * already stored, and quizzes waiting locally, are left as they are.
 */
#include "app/core/sync/snapshot_merge.h"

#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/zuno_dao.h"
#include "app/core/db/db_session.h"
#include "app/core/db/sql_value.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/played_dates.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/daily_streak_companion.h"
#include "app/core/db/tables/daily_streak_data.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/match_history_companion.h"
#include "app/core/db/tables/match_history_data.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/maths_progress_companion.h"
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_config_table_companion.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/ninja_progress_companion.h"
#include "app/core/db/tables/ninja_progress_data.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/quiz_attempts.h"
#include "app/core/db/tables/quiz_attempts_companion.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/zuno_level_progress_companion.h"
#include "app/core/db/tables/zuno_level_progress_data.h"
#include "app/core/db/tables/zuno_progress.h"
#include "app/core/db/tables/zuno_progress_companion.h"
#include "app/core/db/tables/zuno_progress_data.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace SnapshotMerge {
namespace {

// Stamps the rows of `table` that `where` selects and that read as unsent as uploaded: at `stampSeconds` or their
// own change stamp, whichever is later, so that they read as sent whatever the clock did, and a later write moves
// its change stamp past the stamp (the upload-stamp guard). Rows that read as sent keep their stamp.
void markAsUploaded(DbSession &s, const TableInfo &table, qint64 stampSeconds, const QString &where = {},
                    const std::vector<SqlValue> &args = {})
{
    // The fixed WHERE clause picks only rows that read as unsent: never stamped, or changed since
    // the stamp. MAX(?, last_modified_local) keeps the new stamp at or after the row's own change
    // stamp. For example, stamp 100 on a row modified at 120 gives 120, so a clock running behind
    // the row still leaves it reading as sent.
    const QString name = table.actualTableName();
    QString sql = QStringLiteral("UPDATE \"%1\" SET \"last_synced_local\" = MAX(?, \"last_modified_local\") "
                                 "WHERE (\"last_synced_local\" IS NULL OR \"last_modified_local\" > \"last_synced_local\")")
                      .arg(name);
    // The caller's filter is wrapped in parentheses and ANDed on, so an OR inside it cannot widen
    // the unsent test.
    if (!where.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(where);
    // The stamp fills the first placeholder, inside MAX, so the caller's args must follow in the
    // order their ? marks appear in `where`.
    std::vector<SqlValue> params{stampSeconds};
    params.insert(params.end(), args.begin(), args.end());
    s.execute(sql, params, {name});
}

void mergeMaths(DbSession &s, const AppDatabase &db, const MathsProgressData &server, qint64 stamp)
{
    // The local row supplies both the values compared below and the id that the update and the
    // stamp target.
    const MathsProgressData local = MathsDao::getOrCreate(s, db.mathsProgress());
    MathsProgressCompanion changes;
    // Each counter takes the larger side, so the merge never lowers local progress: local 50 XP
    // against server 30 keeps 50.
    changes.totalXp = std::max(local.totalXp, server.totalXp);
    changes.highestStreak = std::max(local.highestStreak, server.highestStreak);
    changes.gamesPlayed = std::max(local.gamesPlayed, server.gamesPlayed);
    const QString byId = QStringLiteral("\"id\" = ?");
    s.update(db.mathsProgress(), changes.toColumns(), byId, {local.id});
    // Ties count as held. With local 30 and server 50, the row now holds only server values and is
    // stamped. With local 50 and server 30, it holds 20 XP the server lacks and stays pending.
    if (local.totalXp <= server.totalXp && local.highestStreak <= server.highestStreak && local.gamesPlayed <= server.gamesPlayed)
        markAsUploaded(s, db.mathsProgress(), stamp, byId, {local.id});
}

void mergeNinja(DbSession &s, const AppDatabase &db, const NinjaProgressData &server, qint64 stamp)
{
    // Same rule as the maths merge, with two counters instead of three.
    const NinjaProgressData local = NinjaDao::getOrCreate(s, db.ninjaProgress());
    NinjaProgressCompanion changes;
    changes.totalXp = std::max(local.totalXp, server.totalXp);
    changes.highestStreak = std::max(local.highestStreak, server.highestStreak);
    const QString byId = QStringLiteral("\"id\" = ?");
    s.update(db.ninjaProgress(), changes.toColumns(), byId, {local.id});
    if (local.totalXp <= server.totalXp && local.highestStreak <= server.highestStreak)
        markAsUploaded(s, db.ninjaProgress(), stamp, byId, {local.id});
}

void mergeZuno(DbSession &s, const AppDatabase &db, const ZunoProgressData &server, qint64 stamp)
{
    const ZunoProgressData local = ZunoDao::getOrCreate(s, db.zunoProgress());
    ZunoProgressCompanion changes;
    changes.highestUnlockedSection = std::max(local.highestUnlockedSection, server.highestUnlockedSection);
    // Neither the update nor the stamp carries a filter, so both apply to every row of the zuno
    // progress table, not to one id.
    s.update(db.zunoProgress(), changes.toColumns());
    if (local.highestUnlockedSection <= server.highestUnlockedSection)
        markAsUploaded(s, db.zunoProgress(), stamp);
}

void mergeZunoLevel(DbSession &s, const AppDatabase &db, const ZunoLevelProgressData &server, qint64 stamp)
{
    const QString byLevel = QStringLiteral("\"level_id\" = ?");
    // Level rows are matched by level_id, and the update and stamp use the same filter, so only
    // the server's level is touched.
    const auto local = s.selectFirst(db.zunoLevelProgress(), byLevel, {server.levelId});
    ZunoLevelProgressCompanion changes;
    // A level missing locally is inserted with the server's stars; it then holds nothing beyond
    // the server, so the condition below always stamps it.
    if (!local) {
        changes.levelId = server.levelId;
        changes.starsEarned = server.starsEarned;
        s.insert(db.zunoLevelProgress(), changes.toColumns());
    } else {
        changes.starsEarned = std::max(local->starsEarned, server.starsEarned);
        s.update(db.zunoLevelProgress(), changes.toColumns(), byLevel, {server.levelId});
    }
    // An existing level is stamped only when the server's stars are at least the local ones, e.g.
    // local 2 and server 3 is stamped, local 3 and server 2 stays pending.
    if (!local || local->starsEarned <= server.starsEarned)
        markAsUploaded(s, db.zunoLevelProgress(), stamp, byLevel, {server.levelId});
}

void mergeStreak(DbSession &s, const AppDatabase &db, const DailyStreakData &server, qint64 stamp)
{
    // Only the first streak row is read, while the update and stamp below carry no filter and so
    // reach every row of the table.
    const auto local = s.selectFirst(db.dailyStreak());
    // The server's dates are parsed before either branch, so a malformed server text throws before
    // anything is written for the streak.
    const QStringList serverDates = PlayedDates::parse(server.playedDates);
    DailyStreakCompanion changes;
    if (!local) {
        changes.currentStreak = server.currentStreak;
        changes.longestStreak = server.longestStreak;
        changes.lastPlayedDate = server.lastPlayedDate;
        changes.playedDates = PlayedDates::encode(serverDates);
        s.insert(db.dailyStreak(), changes.toColumns());
        markAsUploaded(s, db.dailyStreak(), stamp);
        return;
    }
    const QStringList localDates = PlayedDates::parse(local->playedDates);
    // The union of both lists, with duplicates removed and sorted as text; e.g. local {a, b} and
    // server {b, c} store {a, b, c}.
    QStringList dates = localDates + serverDates;
    dates.removeDuplicates();
    dates.sort();
    // lastPlayedDate is not in this update, so an existing local last played date is kept whatever
    // the server sent.
    changes.currentStreak = std::max(local->currentStreak, server.currentStreak);
    changes.longestStreak = std::max(local->longestStreak, server.longestStreak);
    changes.playedDates = PlayedDates::encode(dates);
    s.update(db.dailyStreak(), changes.toColumns());
    // The back end keeps the later of the two last played dates.
    const bool lastPlayedHeld = !local->lastPlayedDate
        || (server.lastPlayedDate && *local->lastPlayedDate <= *server.lastPlayedDate);
    // datesHeld asks that every local date already appears on the server. Extra server dates do
    // not matter, but local {a, b} against server {a} keeps the row pending.
    const bool datesHeld = std::all_of(localDates.begin(), localDates.end(),
                                       [&serverDates](const QString &date) { return serverDates.contains(date); });
    // All four tests must pass for the streak to be stamped; any one local value beyond the server
    // keeps it pending.
    if (local->currentStreak <= server.currentStreak && local->longestStreak <= server.longestStreak && lastPlayedHeld && datesHeld)
        markAsUploaded(s, db.dailyStreak(), stamp);
}

void mergeQuizAttempt(DbSession &s, const AppDatabase &db, const QuizAttempt &server)
{
    // Attempts are matched by week_id, the same column the upsert below uses as its conflict key.
    const auto local = s.selectFirst(db.quizAttempts(), QStringLiteral("\"week_id\" = ?"), {server.weekId});
    // A locally completed attempt still waiting to be sent keeps its own answers and status.
    // Upserting over it would set its status to "synced".
    if (local && local->syncStatus == QStringLiteral("completed_pending_sync")) {
        AppLogger::d(QStringLiteral("Skipping snapshot merge for quiz ") + server.weekId +
                     QStringLiteral(" because it is completed_pending_sync locally"));
        return;
    }
    QuizAttemptsCompanion attempt;
    attempt.weekId = server.weekId;
    attempt.ageCategory = server.ageCategory;
    attempt.answersJson = server.answersJson;
    attempt.startedAt = server.startedAt;
    attempt.totalScore = server.totalScore;
    attempt.baseScore = server.baseScore;
    attempt.speedBonus = server.speedBonus;
    attempt.correctAnswers = server.correctAnswers;
    attempt.totalQuestions = server.totalQuestions;
    attempt.timeTakenSeconds = server.timeTakenSeconds;
    attempt.submittedAt = server.submittedAt;
    attempt.syncStatus = QStringLiteral("synced");
    // Any other attempt, existing or new, takes every server field listed here, with status
    // "synced".
    s.insertOnConflictUpdate(db.quizAttempts(), attempt.toColumns(), {QStringLiteral("week_id")});
}

void mergeMatch(DbSession &s, const AppDatabase &db, const MatchHistoryData &server)
{
    // A match already stored under this id is kept unchanged and the server copy is ignored; only
    // new ids are inserted.
    if (s.selectFirst(db.matchHistory(), QStringLiteral("\"id\" = ?"), {server.id}))
        return;
    MatchHistoryCompanion match;
    match.id = server.id;
    match.gameType = server.gameType;
    match.opponentName = server.opponentName;
    match.opponentAvatar = server.opponentAvatar;
    match.result = server.result;
    match.playerScore = server.playerScore;
    match.opponentScore = server.opponentScore;
    match.xpEarned = server.xpEarned;
    match.playedAt = server.playedAt;
    match.syncStatus = QStringLiteral("synced");
    s.insert(db.matchHistory(), match.toColumns());
}

} // namespace

void apply(DbSession &s, const AppDatabase &db, const CloudSnapshotPayload &payload, const QDateTime &stampTime)
{
    // The time is converted to seconds once, so every progress row stamped in this call shares the
    // same upload stamp.
    const qint64 stamp = dateTimeToSeconds(stampTime);
    // Each part of the payload is optional; a missing part leaves its table untouched.
    if (payload.mathsProgress)
        mergeMaths(s, db, *payload.mathsProgress, stamp);
    if (payload.ninjaProgress)
        mergeNinja(s, db, *payload.ninjaProgress, stamp);
    if (payload.zunoProgress)
        mergeZuno(s, db, *payload.zunoProgress, stamp);
    if (payload.zunoLevelProgress)
        for (const auto &level : *payload.zunoLevelProgress)
            mergeZunoLevel(s, db, level, stamp);
    if (payload.dailyStreak)
        mergeStreak(s, db, *payload.dailyStreak, stamp);
    if (payload.quizAttempts)
        for (const auto &attempt : *payload.quizAttempts)
            mergeQuizAttempt(s, db, attempt);
    if (payload.matchHistory)
        for (const auto &match : *payload.matchHistory)
            mergeMatch(s, db, match);
}

// A JSON number passes straight on. A text is trimmed and parsed, e.g. " 2.5 " gives 2.5 and "abc"
// gives the fallback. Booleans, null, arrays and objects give the fallback.
double sanitize(const QJsonValue &value, double fallback, double minimum)
{
    double number = fallback;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return fallback;
    } else {
        return fallback;
    }
    // The range checks apply to numbers and texts alike, so "-1" with minimum 0.001 gives the
    // fallback. isfinite is needed because NaN fails every comparison and would slip past `number
    // < minimum`.
    if (!std::isfinite(number) || number < minimum)
        return fallback;
    return number;
}

NinjaConfigTableCompanion ninjaConfigCompanion(const QJsonObject &config, const QDateTime &now)
{
    // Each key is read from `config` through sanitize, so no stored tuning value is missing,
    // non-finite or below its minimum.
    auto read = [&](const char *key, double fallback, double minimum) {
        return sanitize(config.value(QLatin1String(key)), fallback, minimum);
    };
    NinjaConfigTableCompanion row;
    // The companion always targets row id 1.
    row.id = qint64(1);
    // The rates, times and minimums must be at least 0.001, and the two scale dividers at least 1;
    // a value outside these gives the default shown.
    row.spawnRateEasy = read("spawnRateEasy", 7, 0.001);
    row.spawnRateMedium = read("spawnRateMedium", 4, 0.001);
    row.spawnRateHard = read("spawnRateHard", 3, 0.001);
    row.spawnRateScaleDivider = read("spawnRateScaleDivider", 800, 1);
    row.minSpawnRate = read("minSpawnRate", 1, 0.001);
    row.fallTimeEasy = read("fallTimeEasy", 9, 0.001);
    row.fallTimeMedium = read("fallTimeMedium", 6.5, 0.001);
    row.fallTimeHard = read("fallTimeHard", 4, 0.001);
    row.fallTimeScaleDivider = read("fallTimeScaleDivider", 400, 1);
    row.minFallTime = read("minFallTime", 2, 0.001);
    // The sync time is set from `now`, not taken from the config object.
    row.lastSyncedAt = std::optional<QDateTime>(now);
    return row;
}

} // namespace SnapshotMerge

UsersCompanion snapshotUserCompanion(const QString &userId, const QJsonObject &profile)
{
    using namespace json_fields;
    // A date that is not a parsable text (a number included) is stored as null.
    auto date = [&](const QString &key) -> std::optional<QDateTime> {
        // lenientText gives no value for a non-text such as a number; a text that parseIsoDateTime
        // cannot read also ends as null.
        const std::optional<QString> value = lenientText(profile, key);
        return value ? parseIsoDateTime(*value) : std::nullopt;
    };
    // Institution fields prefer the nested object. id and role fall back to the top-level
    // institutionId and institutionRole; name and code have no fallback and are null when there is
    // no object.
    const std::optional<QJsonObject> institution = optionalObject(profile, QStringLiteral("institution"));
    auto fromInstitution = [&](const QString &key) {
        return institution ? optionalText(*institution, key) : std::nullopt;
    };

    UsersCompanion user;
    user.uid = userId;
    // email and displayName fall back to an empty text, while the other text fields stay null when
    // absent.
    user.email = text(profile, QStringLiteral("email"), QString());
    user.displayName = text(profile, QStringLiteral("displayName"), QString());
    user.avatarKey = optionalText(profile, QStringLiteral("avatarKey"));
    user.ageCategory = optionalText(profile, QStringLiteral("ageCategory"));
    user.ageRange = optionalText(profile, QStringLiteral("ageRange"));
    user.registrationStatus = optionalText(profile, QStringLiteral("registrationStatus"));
    user.createdAt = date(QStringLiteral("createdAt"));
    user.lastLoginAt = date(QStringLiteral("lastLoginAt"));
    auto institutionId = fromInstitution(QStringLiteral("id"));
    user.institutionId = institutionId ? institutionId : optionalText(profile, QStringLiteral("institutionId"));
    user.institutionName = fromInstitution(QStringLiteral("name"));
    user.institutionCode = fromInstitution(QStringLiteral("code"));
    auto role = fromInstitution(QStringLiteral("role"));
    user.institutionRole = role ? role : optionalText(profile, QStringLiteral("institutionRole"));
    return user;
}
