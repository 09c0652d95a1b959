/*
 * Keeps each learner's game progress in SQLite tables and merges uploads into them so that the
 * stored numbers only grow. mergeUpload first parses and checks every member of the body through
 * the helpers in the anonymous namespace. It then writes everything inside one transaction, using
 * max() upserts, a union of played dates and insert-or-ignore for matches. snapshot reads the same
 * tables back into the upload's JSON shape and adds finished weekly quiz attempts, and removeUser
 * deletes a learner's rows. Every statement assumes the tables from schema exist on the
 * connection.
 */
#include "dev_backend/progress_store.h"

#include "app/core/db/sqlite_connection.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_rows.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace {
// A member that must be an object when present.
std::expected<std::optional<QJsonObject>, QString> optionalObject(const QJsonObject &body, const QString &key)
{
    // A missing or JSON-null member counts as not sent, so the caller skips that kind rather than
    // writing zeros; any other non-object is an error naming the key.
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QJsonObject>();
    if (!value.isObject())
        return std::unexpected(key + QStringLiteral(" must be an object"));
    return std::optional<QJsonObject>(value.toObject());
}

// Uses the same absent rule as optionalObject and gives an empty list then; the first non-object
// element fails the whole list, so no partial list is returned.
std::expected<QList<QJsonObject>, QString> objectList(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return QList<QJsonObject>();
    if (!value.isArray())
        return std::unexpected(key + QStringLiteral(" must be a list"));
    QList<QJsonObject> out;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            return std::unexpected(key + QStringLiteral(" must hold objects"));
        out << item.toObject();
    }
    return out;
}

// Reads integer members into `out`, in order; the first wrong one is the error.
std::expected<void, QString> integers(const QJsonObject &object, std::initializer_list<std::pair<const char *, qint64 *>> fields)
{
    // Each target is overwritten in order, and a member optionalInteger reports absent becomes 0.
    // Reading stops at the first bad or negative value, which leaves later targets as they were.
    for (const auto &[key, target] : fields) {
        const auto value = optionalInteger(object, QString::fromLatin1(key));
        if (!value)
            return std::unexpected(value.error());
        *target = value->value_or(0);
        if (*target < 0)
            return std::unexpected(QString::fromLatin1(key) + QStringLiteral(" must not be negative"));
    }
    return {};
}

// A stored text that is not a JSON array, including an empty or malformed one, yields an empty
// list, and non-string entries are dropped.
QStringList dateList(const QString &json)
{
    QStringList out;
    for (const QJsonValue &value : QJsonDocument::fromJson(json.toUtf8()).array())
        if (value.isString())
            out << value.toString();
    return out;
}

// Stores the dates without duplicates and in text order, e.g. ["b","a","b"] is written as
// ["b","a"] sorted to ["a","b"].
QString dateListJson(QStringList dates)
{
    dates.removeDuplicates();
    std::sort(dates.begin(), dates.end());
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(dates)).toJson(QJsonDocument::Compact));
}

// One newMatchHistory entry as checked by readMatch; the optional members keep absent apart from
// zero, so they can be stored as SQL NULL.
struct Match {
    QString id, gameType, opponentName, result;
    std::optional<QString> opponentAvatar;
    std::optional<qint64> playerScore, opponentScore;
    qint64 xpEarned = 0, playedAt = 0;
};

// The four texts are required and checked in order, so the error names the first missing one; the
// optional members are all read before any of them is checked.
std::expected<Match, QString> readMatch(const QJsonObject &object)
{
    Match match;
    for (const auto &[key, target] : {std::pair{"id", &match.id}, std::pair{"gameType", &match.gameType},
                                      std::pair{"opponentName", &match.opponentName}, std::pair{"result", &match.result}}) {
        const auto text = requiredText(object, QString::fromLatin1(key));
        if (!text)
            return std::unexpected(QStringLiteral("newMatchHistory: ") + text.error());
        *target = *text;
    }
    const auto avatar = optionalText(object, QStringLiteral("opponentAvatar"));
    const auto player = optionalInteger(object, QStringLiteral("playerScore"));
    const auto opponent = optionalInteger(object, QStringLiteral("opponentScore"));
    const auto xp = optionalInteger(object, QStringLiteral("xpEarned"));
    const auto playedAt = requiredInteger(object, QStringLiteral("playedAt"));
    // Errors are reported in member order, avatar first and playedAt last, each prefixed with the
    // list's name so the reply shows which part of the body failed.
    for (const QString *error : {avatar ? nullptr : &avatar.error(), player ? nullptr : &player.error(),
                                 opponent ? nullptr : &opponent.error(), xp ? nullptr : &xp.error(),
                                 playedAt ? nullptr : &playedAt.error()})
        if (error)
            return std::unexpected(QStringLiteral("newMatchHistory: ") + *error);
    match.opponentAvatar = *avatar;
    match.playerScore = *player;
    match.opponentScore = *opponent;
    // A missing xpEarned is stored as 0 because its column is NOT NULL, while missing scores stay
    // null.
    match.xpEarned = xp->value_or(0);
    match.playedAt = *playedAt;
    return match;
}

SqlValue sqlInt(const std::optional<qint64> &value) { return value ? SqlValue(*value) : SqlValue(); }
} // namespace

QStringList ProgressStore::schema()
{
    // Every statement uses IF NOT EXISTS, so running the list again keeps existing tables and
    // rows. The composite keys give one row per (user, level) and per (user, match id), which the
    // merge's conflict clauses rely on.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS maths_progress (user_id TEXT PRIMARY KEY, total_xp INTEGER NOT NULL, "
                           "highest_streak INTEGER NOT NULL, games_played INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS ninja_progress (user_id TEXT PRIMARY KEY, total_xp INTEGER NOT NULL, "
                           "highest_streak INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS zuno_progress (user_id TEXT PRIMARY KEY, "
                           "highest_unlocked_section INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS zuno_levels (user_id TEXT NOT NULL, level_id INTEGER NOT NULL, "
                           "stars INTEGER NOT NULL, PRIMARY KEY (user_id, level_id))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS daily_streaks (user_id TEXT PRIMARY KEY, current_streak INTEGER NOT NULL, "
                           "longest_streak INTEGER NOT NULL, last_played_date TEXT, played_dates TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS matches (user_id TEXT NOT NULL, id TEXT NOT NULL, game_type TEXT NOT NULL, "
                           "opponent_name TEXT NOT NULL, opponent_avatar TEXT, result TEXT NOT NULL, player_score INTEGER, "
                           "opponent_score INTEGER, xp_earned INTEGER NOT NULL, played_at INTEGER NOT NULL, "
                           "PRIMARY KEY (user_id, id))"),
            // Weekly quizzes and their attempts: the questions hold each right answer, which only a finished
            // attempt reveals.
            QStringLiteral("CREATE TABLE IF NOT EXISTS weekly_quizzes (week_id TEXT NOT NULL, category TEXT NOT NULL, "
                           "questions TEXT NOT NULL, PRIMARY KEY (week_id, category))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS quiz_attempts (id TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
                           "week_id TEXT NOT NULL, category TEXT NOT NULL, answers TEXT NOT NULL DEFAULT '{}', "
                           "started_at INTEGER NOT NULL, finished_at INTEGER, correct_answers INTEGER NOT NULL DEFAULT 0, "
                           "total_questions INTEGER NOT NULL DEFAULT 0, base_score INTEGER NOT NULL DEFAULT 0, "
                           "speed_bonus INTEGER NOT NULL DEFAULT 0, total_score INTEGER NOT NULL DEFAULT 0, "
                           "time_taken_seconds INTEGER NOT NULL DEFAULT 0)")};
}

std::expected<void, QString> ProgressStore::mergeUpload(const QString &userId, const QJsonObject &body)
{
    // Everything is read and checked first, so a bad member leaves the stored progress as it was.
    const auto maths = optionalObject(body, QStringLiteral("mathsProgress"));
    const auto ninja = optionalObject(body, QStringLiteral("ninjaProgress"));
    const auto zuno = optionalObject(body, QStringLiteral("zunoProgress"));
    const auto streak = optionalObject(body, QStringLiteral("dailyStreak"));
    const auto levels = objectList(body, QStringLiteral("zunoLevelProgress"));
    const auto matches = objectList(body, QStringLiteral("newMatchHistory"));
    // Only the first failing member in this fixed order is returned, so a body with several bad
    // members reports mathsProgress before newMatchHistory.
    for (const QString *error : {maths ? nullptr : &maths.error(), ninja ? nullptr : &ninja.error(),
                                 zuno ? nullptr : &zuno.error(), streak ? nullptr : &streak.error(),
                                 levels ? nullptr : &levels.error(), matches ? nullptr : &matches.error()})
        if (error)
            return std::unexpected(*error);

    qint64 mathsXp = 0, mathsStreak = 0, mathsGames = 0, ninjaXp = 0, ninjaStreak = 0, section = 1;
    if (*maths)
        if (auto ok = integers(**maths, {{"totalXp", &mathsXp}, {"highestStreak", &mathsStreak}, {"gamesPlayed", &mathsGames}}); !ok)
            return ok;
    if (*ninja)
        if (auto ok = integers(**ninja, {{"totalXp", &ninjaXp}, {"highestStreak", &ninjaStreak}}); !ok)
            return ok;
    if (*zuno)
        if (auto ok = integers(**zuno, {{"highestUnlockedSection", &section}}); !ok)
            return ok;
    // All level rows are read before any write, so a bad entry late in the list still leaves the
    // database untouched.
    QList<std::pair<qint64, qint64>> levelRows;
    for (const QJsonObject &level : *levels) {
        qint64 id = 0, stars = 0;
        if (auto ok = integers(level, {{"levelId", &id}, {"starsEarned", &stars}}); !ok)
            return ok;
        levelRows << std::pair{id, stars};
    }
    qint64 current = 0, longest = 0;
    std::optional<QString> lastPlayed;
    QStringList played;
    if (*streak) {
        if (auto ok = integers(**streak, {{"currentStreak", &current}, {"longestStreak", &longest}}); !ok)
            return ok;
        const auto last = optionalText(**streak, QStringLiteral("lastPlayedDate"));
        if (!last)
            return std::unexpected(last.error());
        lastPlayed = *last;
        // A missing or null playedDates adds no dates, but a list with any non-text entry fails,
        // unlike dateList, which drops such entries from stored text.
        const QJsonValue dates = (*streak)->value(QStringLiteral("playedDates"));
        if (!dates.isUndefined() && !dates.isNull() && !dates.isArray())
            return std::unexpected(QStringLiteral("playedDates must be a list"));
        for (const QJsonValue &date : dates.toArray()) {
            if (!date.isString())
                return std::unexpected(QStringLiteral("playedDates must hold texts"));
            played << date.toString();
        }
    }
    QList<Match> matchRows;
    for (const QJsonObject &object : *matches) {
        const auto match = readMatch(object);
        if (!match)
            return std::unexpected(match.error());
        matchRows << *match;
    }

    // Checking is complete here; after this point only a thrown database error can stop the merge,
    // and that error undoes all of it.
    db_.exec(QStringLiteral("BEGIN"));
    try {
        // Each counter keeps the larger of the stored and uploaded values: with stored total_xp
        // 120, an upload of 80 leaves 120 and an upload of 150 raises it to 150. The numbered
        // placeholders let ?2 to ?4 be reused in the update clause.
        if (*maths)
            db_.execute(QStringLiteral("INSERT INTO maths_progress VALUES (?1, ?2, ?3, ?4) ON CONFLICT (user_id) DO UPDATE SET "
                                       "total_xp = max(total_xp, ?2), highest_streak = max(highest_streak, ?3), "
                                       "games_played = max(games_played, ?4)"),
                        {userId, mathsXp, mathsStreak, mathsGames});
        if (*ninja)
            db_.execute(QStringLiteral("INSERT INTO ninja_progress VALUES (?1, ?2, ?3) ON CONFLICT (user_id) DO UPDATE SET "
                                       "total_xp = max(total_xp, ?2), highest_streak = max(highest_streak, ?3)"),
                        {userId, ninjaXp, ninjaStreak});
        if (*zuno)
            db_.execute(QStringLiteral("INSERT INTO zuno_progress VALUES (?1, ?2) ON CONFLICT (user_id) DO UPDATE SET "
                                       "highest_unlocked_section = max(highest_unlocked_section, ?2)"),
                        {userId, section});
        for (const auto &[id, stars] : levelRows)
            db_.execute(QStringLiteral("INSERT INTO zuno_levels VALUES (?1, ?2, ?3) ON CONFLICT (user_id, level_id) DO UPDATE SET "
                                       "stars = max(stars, ?3)"),
                        {userId, id, stars});
        if (*streak) {
            // The streak row is merged in code because played dates need a union: the stored dates
            // are appended, the counters take the larger value and the last played date takes the
            // greater text.
            const auto rows = db_.query(QStringLiteral("SELECT * FROM daily_streaks WHERE user_id = ?"), {userId});
            if (!rows.empty()) {
                const SqlRow &row = rows.front();
                played += dateList(rowText(row, QStringLiteral("played_dates")));
                current = std::max(current, rowInt(row, QStringLiteral("current_streak")));
                longest = std::max(longest, rowInt(row, QStringLiteral("longest_streak")));
                const QString stored = rowText(row, QStringLiteral("last_played_date"));
                // An empty stored date never replaces the uploaded one; otherwise plain text
                // comparison decides, so both dates must share one fixed-width format to order
                // correctly.
                if (!stored.isEmpty() && (!lastPlayed || stored > *lastPlayed))
                    lastPlayed = stored;
            }
            // The whole row is replaced with values already merged with the stored ones, so
            // nothing stored is lost by the replacement.
            db_.execute(QStringLiteral("INSERT OR REPLACE INTO daily_streaks VALUES (?, ?, ?, ?, ?)"),
                        {userId, current, longest, sqlText(lastPlayed), dateListJson(played)});
        }
        // A match id already stored for this learner is ignored, so uploading the same history
        // again adds nothing and never changes a stored match.
        for (const Match &match : matchRows)
            db_.execute(QStringLiteral("INSERT OR IGNORE INTO matches VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {userId, match.id, match.gameType, match.opponentName, sqlText(match.opponentAvatar), match.result,
                         sqlInt(match.playerScore), sqlInt(match.opponentScore), match.xpEarned, match.playedAt});
        db_.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Any exception from the writes undoes everything since BEGIN and is rethrown, so a
        // database failure reaches the caller as an exception, never as an error value.
        db_.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return {};
}

QJsonObject ProgressStore::snapshot(const QString &userId) const
{
    QJsonObject out;
    // Each kind is added only when its row exists, so a learner who never uploaded gets an empty
    // object.
    if (const auto rows = db_.query(QStringLiteral("SELECT * FROM maths_progress WHERE user_id = ?"), {userId}); !rows.empty())
        out.insert(QStringLiteral("mathsProgress"),
                   QJsonObject{{QStringLiteral("totalXp"), rowInt(rows.front(), QStringLiteral("total_xp"))},
                               {QStringLiteral("highestStreak"), rowInt(rows.front(), QStringLiteral("highest_streak"))},
                               {QStringLiteral("gamesPlayed"), rowInt(rows.front(), QStringLiteral("games_played"))}});
    if (const auto rows = db_.query(QStringLiteral("SELECT * FROM ninja_progress WHERE user_id = ?"), {userId}); !rows.empty())
        out.insert(QStringLiteral("ninjaProgress"),
                   QJsonObject{{QStringLiteral("totalXp"), rowInt(rows.front(), QStringLiteral("total_xp"))},
                               {QStringLiteral("highestStreak"), rowInt(rows.front(), QStringLiteral("highest_streak"))}});
    if (const auto rows = db_.query(QStringLiteral("SELECT * FROM zuno_progress WHERE user_id = ?"), {userId}); !rows.empty())
        out.insert(QStringLiteral("zunoProgress"),
                   QJsonObject{{QStringLiteral("highestUnlockedSection"),
                                rowInt(rows.front(), QStringLiteral("highest_unlocked_section"))}});
    QJsonArray levels;
    for (const SqlRow &row : db_.query(QStringLiteral("SELECT * FROM zuno_levels WHERE user_id = ? ORDER BY level_id"), {userId}))
        levels.append(QJsonObject{{QStringLiteral("levelId"), rowInt(row, QStringLiteral("level_id"))},
                                  {QStringLiteral("starsEarned"), rowInt(row, QStringLiteral("stars"))}});
    // Empty lists are left out too, which keeps the rule used for the single-row kinds.
    if (!levels.isEmpty())
        out.insert(QStringLiteral("zunoLevelProgress"), levels);
    if (const auto rows = db_.query(QStringLiteral("SELECT * FROM daily_streaks WHERE user_id = ?"), {userId}); !rows.empty())
        out.insert(QStringLiteral("dailyStreak"),
                   QJsonObject{{QStringLiteral("currentStreak"), rowInt(rows.front(), QStringLiteral("current_streak"))},
                               {QStringLiteral("longestStreak"), rowInt(rows.front(), QStringLiteral("longest_streak"))},
                               {QStringLiteral("lastPlayedDate"), rowTextOrNull(rows.front(), QStringLiteral("last_played_date"))},
                               {QStringLiteral("playedDates"),
                                QJsonArray::fromStringList(dateList(rowText(rows.front(), QStringLiteral("played_dates"))))}});
    QJsonArray matches;
    for (const SqlRow &row : db_.query(QStringLiteral("SELECT * FROM matches WHERE user_id = ? ORDER BY played_at"), {userId})) {
        const auto score = [&row](const char *column) {
            // A null score stays JSON null rather than becoming 0, which keeps an upload that
            // omitted it as it was sent.
            return isSqlNull(row.value(QString::fromLatin1(column))) ? QJsonValue(QJsonValue::Null)
                                                                      : QJsonValue(rowInt(row, QString::fromLatin1(column)));
        };
        matches.append(QJsonObject{
            {QStringLiteral("id"), rowText(row, QStringLiteral("id"))},
            {QStringLiteral("gameType"), rowText(row, QStringLiteral("game_type"))},
            {QStringLiteral("opponentName"), rowText(row, QStringLiteral("opponent_name"))},
            {QStringLiteral("opponentAvatar"), rowTextOrNull(row, QStringLiteral("opponent_avatar"))},
            {QStringLiteral("result"), rowText(row, QStringLiteral("result"))},
            {QStringLiteral("playerScore"), score("player_score")},
            {QStringLiteral("opponentScore"), score("opponent_score")},
            {QStringLiteral("xpEarned"), rowInt(row, QStringLiteral("xp_earned"))},
            {QStringLiteral("playedAt"),
             QDateTime::fromMSecsSinceEpoch(rowInt(row, QStringLiteral("played_at")), Qt::UTC).toString(Qt::ISODateWithMs)}});
    }
    if (!matches.isEmpty())
        out.insert(QStringLiteral("matchHistory"), matches);
    QJsonArray attempts;
    const auto iso = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate); };
    // Only finished attempts are listed; an attempt still in progress has a null finished_at and
    // is left out.
    for (const SqlRow &row : db_.query(QStringLiteral("SELECT * FROM quiz_attempts WHERE user_id = ? AND finished_at IS NOT NULL "
                                                      "ORDER BY started_at"),
                                       {userId})) {
        // The answers travel as the text of a list, one chosen option per question (-1: not answered).
        const QJsonObject given = QJsonDocument::fromJson(rowText(row, QStringLiteral("answers")).toUtf8()).object();
        QJsonArray answers;
        // Expands the object into one entry per question: with 3 questions and stored
        // {"0":2,"2":1}, the list is [2,-1,1].
        for (qint64 i = 0; i < rowInt(row, QStringLiteral("total_questions")); ++i)
            answers.append(given.value(QString::number(i)).toInteger(-1));
        attempts.append(QJsonObject{
            {QStringLiteral("weekId"), rowText(row, QStringLiteral("week_id"))},
            {QStringLiteral("ageCategory"), rowText(row, QStringLiteral("category"))},
            {QStringLiteral("answersJson"), QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact))},
            {QStringLiteral("startedAt"), iso(rowInt(row, QStringLiteral("started_at")))},
            {QStringLiteral("submittedAt"), iso(rowInt(row, QStringLiteral("finished_at")))},
            {QStringLiteral("correctAnswers"), rowInt(row, QStringLiteral("correct_answers"))},
            {QStringLiteral("totalQuestions"), rowInt(row, QStringLiteral("total_questions"))},
            {QStringLiteral("baseScore"), rowInt(row, QStringLiteral("base_score"))},
            {QStringLiteral("speedBonus"), rowInt(row, QStringLiteral("speed_bonus"))},
            {QStringLiteral("totalScore"), rowInt(row, QStringLiteral("total_score"))},
            {QStringLiteral("timeTakenSeconds"), rowInt(row, QStringLiteral("time_taken_seconds"))}});
    }
    if (!attempts.isEmpty())
        out.insert(QStringLiteral("quizAttempts"), attempts);
    return out;
}

void ProgressStore::removeUser(const QString &userId)
{
    // Deletes from each table keyed by user_id; weekly_quizzes has no such column and is kept. The
    // deletes run without a transaction.
    for (const char *table : {"maths_progress", "ninja_progress", "zuno_progress", "zuno_levels", "daily_streaks", "matches",
                              "quiz_attempts"})
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE user_id = ?").arg(QString::fromLatin1(table)), {userId});
}

void ProgressStore::seedTotals(const QString &userId, qint64 mathsXp, qint64 ninjaXp)
{
    // An existing row is left alone, so seeding never replaces uploaded progress; a new row starts
    // with streak and games at 0.
    db_.execute(QStringLiteral("INSERT OR IGNORE INTO maths_progress VALUES (?, ?, 0, 0)"), {userId, mathsXp});
    db_.execute(QStringLiteral("INSERT OR IGNORE INTO ninja_progress VALUES (?, ?, 0)"), {userId, ninjaXp});
}
