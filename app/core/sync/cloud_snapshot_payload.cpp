/*
 * Reads a server progress object into row values for the merge. Each single-row section goes
 * through readProgressRow, which sets id -1 and stamps lastModifiedLocal with the reading time,
 * and each list goes through readList, which turns every array entry into an object before the
 * per-row reader runs. A missing or null section leaves its optional empty, so the merge can tell
 * an absent section from an empty list. Missing fields inside a row take the defaults written
 * inline.
 */
#include "app/core/sync/cloud_snapshot_payload.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace json_fields;

namespace {

// The list under `key` (none when missing or null), each entry read by `read`.
template <typename Row, typename Read>
std::optional<std::vector<Row>> readList(const QJsonObject &json, const QString &key, Read read)
{
    const std::optional<QJsonArray> list = optionalArray(json, key);
    if (!list)
        return std::nullopt;
    std::vector<Row> rows;
    for (const QJsonValue &entry : *list)
        rows.push_back(read(objectOf(entry, QStringLiteral("an entry of \"%1\"").arg(key))));
    return rows;
}

// The single-row record under `key` (none when missing or null): a row not yet stored locally, changed `now`,
// its fields read by `fill`.
template <typename Row, typename Fill>
std::optional<Row> readProgressRow(const QJsonObject &json, const QString &key, const QDateTime &now, Fill fill)
{
    const std::optional<QJsonObject> object = optionalObject(json, key);
    if (!object)
        return std::nullopt;
    Row row;
    // The id is set before fill and the modification time after it, so lastModifiedLocal always
    // ends as `now` whatever fill writes.
    row.id = -1;
    fill(*object, row);
    row.lastModifiedLocal = now;
    return row;
}

QString playedDatesText(const QJsonObject &streak)
{
    const std::optional<QStringList> dates = optionalTextList(streak, QStringLiteral("playedDates"));
    // A missing or null playedDates is stored as the text "[]", so the column holds a JSON array
    // text in both cases.
    if (!dates)
        return QStringLiteral("[]");
    // Compact form, so two dates a and b become ["a","b"] with no spaces or line breaks.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*dates)).toJson(QJsonDocument::Compact));
}

} // namespace

CloudSnapshotPayload CloudSnapshotPayload::fromJson(const QJsonObject &json, const QDateTime &now)
{
    CloudSnapshotPayload payload;
    payload.mathsProgress =
        readProgressRow<MathsProgressData>(json, QStringLiteral("mathsProgress"), now, [](const QJsonObject &maths, auto &row) {
            row.totalXp = integer(maths, QStringLiteral("totalXp"), 0);
            row.highestStreak = integer(maths, QStringLiteral("highestStreak"), 0);
            row.gamesPlayed = integer(maths, QStringLiteral("gamesPlayed"), 0);
        });
    payload.ninjaProgress =
        readProgressRow<NinjaProgressData>(json, QStringLiteral("ninjaProgress"), now, [&](const QJsonObject &ninja, auto &row) {
            row.totalXp = integer(ninja, QStringLiteral("totalXp"), 0);
            row.highestStreak = integer(ninja, QStringLiteral("highestStreak"), 0);
            row.updatedAt = now;
        });
    payload.zunoProgress =
        readProgressRow<ZunoProgressData>(json, QStringLiteral("zunoProgress"), now, [](const QJsonObject &zuno, auto &row) {
            // A missing section number defaults to 1, not 0 like the other counters here.
            row.highestUnlockedSection = integer(zuno, QStringLiteral("highestUnlockedSection"), 1);
        });
    payload.dailyStreak =
        readProgressRow<DailyStreakData>(json, QStringLiteral("dailyStreak"), now, [](const QJsonObject &streak, auto &row) {
            row.currentStreak = integer(streak, QStringLiteral("currentStreak"), 0);
            row.longestStreak = integer(streak, QStringLiteral("longestStreak"), 0);
            row.lastPlayedDate = optionalText(streak, QStringLiteral("lastPlayedDate"));
            row.playedDates = playedDatesText(streak);
        });
    payload.matchHistory = readList<MatchHistoryData>(json, QStringLiteral("matchHistory"), [&](const QJsonObject &m) {
        MatchHistoryData row;
        row.id = text(m, QStringLiteral("id"), QString());
        row.gameType = text(m, QStringLiteral("gameType"), QString());
        // A missing opponent name or result falls back to "Opponent" or "tie"; missing scores stay
        // empty rather than becoming 0.
        row.opponentName = text(m, QStringLiteral("opponentName"), QStringLiteral("Opponent"));
        row.opponentAvatar = optionalText(m, QStringLiteral("opponentAvatar"));
        row.result = text(m, QStringLiteral("result"), QStringLiteral("tie"));
        row.playerScore = optionalInteger(m, QStringLiteral("playerScore"));
        row.opponentScore = optionalInteger(m, QStringLiteral("opponentScore"));
        row.xpEarned = integer(m, QStringLiteral("xpEarned"), 0);
        row.playedAt = dateTime(m, QStringLiteral("playedAt"), now);
        row.syncStatus = QStringLiteral("synced");
        return row;
    });
    payload.quizAttempts = readList<QuizAttempt>(json, QStringLiteral("quizAttempts"), [&](const QJsonObject &q) {
        QuizAttempt row;
        // Quiz attempts take id -1 like the progress rows but no lastModifiedLocal stamp; missing
        // startedAt and submittedAt both become the reading time.
        row.id = -1;
        row.weekId = text(q, QStringLiteral("weekId"), QString());
        row.ageCategory = text(q, QStringLiteral("ageCategory"), QString());
        row.answersJson = text(q, QStringLiteral("answersJson"), QStringLiteral("[]"));
        row.startedAt = dateTime(q, QStringLiteral("startedAt"), now);
        row.submittedAt = dateTime(q, QStringLiteral("submittedAt"), now);
        row.correctAnswers = integer(q, QStringLiteral("correctAnswers"), 0);
        row.totalQuestions = integer(q, QStringLiteral("totalQuestions"), 0);
        row.baseScore = integer(q, QStringLiteral("baseScore"), 0);
        row.speedBonus = integer(q, QStringLiteral("speedBonus"), 0);
        row.totalScore = integer(q, QStringLiteral("totalScore"), 0);
        row.timeTakenSeconds = integer(q, QStringLiteral("timeTakenSeconds"), 0);
        row.syncStatus = QStringLiteral("synced");
        return row;
    });
    payload.zunoLevelProgress =
        readList<ZunoLevelProgressData>(json, QStringLiteral("zunoLevelProgress"), [&](const QJsonObject &z) {
            ZunoLevelProgressData row;
            row.levelId = integer(z, QStringLiteral("levelId"), 0);
            row.starsEarned = integer(z, QStringLiteral("starsEarned"), 0);
            row.lastModifiedLocal = now;
            return row;
        });
    return payload;
}
