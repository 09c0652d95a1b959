/*
 * Runs a weekly quiz in four categories, each with eight generated sums stored once under
 * kBankWeek and reused every week. Timing repeats weekly from firstOpen_, which install sets, and
 * windowAt turns a moment into open, grace or closed. An attempt row is created by start, gets
 * answers recorded, and is scored by finish; once finished_at is set, further answer or finish
 * calls get 409. Scores are correct answers times kPointsPerAnswer plus a speed bonus, and finish
 * and the leaderboard both rank by competition ranking. Seed adds past and present scores so the
 * leaderboard has entries.
 */
#include "dev_backend/modules/weekly_quiz_module.h"

#include "app/core/db/app_database.h"
#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_options.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/seed_table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

namespace {

// The index of each category sets both its bank level in weeklyBank and its time limit in
// weeklyDurationSeconds.
const QStringList kWeeklyCategories{QStringLiteral("beginner"), QStringLiteral("intermediate"),
                                    QStringLiteral("advanced"), QStringLiteral("expert")};

// This gives beginner 600 s, intermediate 900, advanced 1200 and expert 1500; an unknown category
// has index -1, which is clamped to 0 and so gets 600.
int weeklyDurationSeconds(const QString &category)
{
    return 600 + 300 * std::max<int>(0, static_cast<int>(kWeeklyCategories.indexOf(category)));
}

// Eight sums per category, harder with each category; the right option moves from question to question.
QJsonArray weeklyBank(const QString &category, int level)
{
    QJsonArray questions;
    for (int i = 0; i < 8; ++i) {
        // Worked example: level 0 and i 0 give a = 5, b = 2 and answer 7; the right index is 0, so
        // the options are 7, 8, 9, 10.
        const int a = (level + 1) * (i + 3) + 2;
        const int b = (level + 2) * (i + 1) + level;
        const int answer = a + b;
        QJsonArray options;
        // The right index cycles 0,1,2,3,0,..., so each position is correct twice in eight
        // questions. The options step by level+1 around the answer and are always distinct; for
        // level 0 and i 1 (6 + 4) they are 9, 10, 11, 12 with 10 at index 1.
        const int right = i % 4;
        for (int option = 0; option < 4; ++option)
            options.append(QString::number(answer + (option - right) * (level + 1)));
        // Ids look like "beginner-q1" to "beginner-q8".
        questions.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1-q%2").arg(category).arg(i + 1)},
                                     {QStringLiteral("text"), QStringLiteral("What is %1 + %2?").arg(a).arg(b)},
                                     {QStringLiteral("imageUrl"), QJsonValue::Null},
                                     {QStringLiteral("category"), category},
                                     {QStringLiteral("options"), options},
                                     {QStringLiteral("explanation"), QStringLiteral("%1 + %2 = %3").arg(a).arg(b).arg(answer)},
                                     {QStringLiteral("correctIndex"), right}});
    }
    return questions;
}

QJsonArray weeklyQuestionsOf(BackendContext &ctx, const QString &category)
{
    // Only the kBankWeek row is read, so every week gets the same questions; a missing row gives
    // an empty array, and start then records zero questions.
    const auto rows = ctx.db.query(QStringLiteral("SELECT questions FROM weekly_quizzes WHERE week_id = ? AND category = ?"),
                                   {WeeklyQuizModule::kBankWeek, category});
    return rows.empty() ? QJsonArray() : QJsonDocument::fromJson(rowText(rows.front(), QStringLiteral("questions")).toUtf8()).array();
}

// Every time in a reply is sent as ISO text in UTC.
QString weeklyIso(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

FakeReply weeklyAttemptFinished()
{
    return FakeReply::error(409, QStringLiteral("QUIZ_ATTEMPT_FINISHED"), QStringLiteral("This attempt is already finished"));
}

// Writes a finished attempt with the scoring that finish uses. For example, beginner with 8
// correct in 120 s gets a base of 8 × kPointsPerAnswer and a bonus of (600 − 120) / 10 = 48. The
// id is "seed-<user>-<week>", and INSERT OR IGNORE keeps a row that already exists.
void weeklySeedScore(BackendContext &ctx, const QString &userId, const QString &week, const QString &category, int correct,
                     int seconds, qint64 finishedAt)
{
    const int questions = 8;
    const qint64 base = correct * WeeklyQuizModule::kPointsPerAnswer;
    // Zero correct answers earns no bonus, and a time over the limit gives a bonus of 0, never a
    // negative one.
    const qint64 bonus = correct > 0 ? std::max(0, weeklyDurationSeconds(category) - seconds) / 10 : 0;
    ctx.db.execute(QStringLiteral("INSERT OR IGNORE INTO quiz_attempts (id, user_id, week_id, category, answers, started_at, "
                                  "finished_at, correct_answers, total_questions, base_score, speed_bonus, total_score, "
                                  "time_taken_seconds) VALUES (?, ?, ?, ?, '{}', ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("seed-%1-%2").arg(userId, week), userId, week, category, finishedAt - seconds, finishedAt,
                    qint64(correct), qint64(questions), base, bonus, base + bonus, qint64(seconds)});
}

} // namespace

WeeklyQuizModule::Window WeeklyQuizModule::windowAt(const QDateTime &firstOpen, const QDateTime &now)
{
    // One week is 604800 seconds.
    constexpr qint64 week = 7 * 86400;
    Window w;
    // Worked example: with now ten days after firstOpen, since is 864000, weeks is 1 and openAt is
    // firstOpen plus seven days.
    qint64 since = firstOpen.secsTo(now);
    // The window of this week: the latest opening at or before now (the first one while it lies ahead).
    const qint64 weeks = since >= 0 ? since / week : 0;
    w.openAt = firstOpen.addSecs(weeks * week);
    w.closeAt = w.openAt.addSecs(kOpenSeconds);
    w.graceEndAt = w.closeAt.addSecs(kGraceSeconds);
    // This case only happens before the very first opening, since later openings are at or before
    // now.
    if (now < w.openAt) {
        w.phase = QStringLiteral("closed");
        w.nextOpen = w.openAt;
    } else if (now < w.closeAt) {
        w.phase = QStringLiteral("open");
        w.nextOpen = w.openAt.addSecs(week);
    } else if (now < w.graceEndAt) {
        w.phase = QStringLiteral("grace_period");
        w.nextOpen = w.openAt.addSecs(week);
    } else {
        w.phase = QStringLiteral("closed");
        w.nextOpen = w.openAt.addSecs(week);
    }
    return w;
}

// Removes correctIndex from each question so start's reply does not carry the answers; every other
// field is kept.
QJsonArray WeeklyQuizModule::publicQuestions(const QJsonArray &questions)
{
    QJsonArray out;
    for (const QJsonValue &q : questions) {
        QJsonObject o = q.toObject();
        o.remove(QStringLiteral("correctIndex"));
        out.append(o);
    }
    return out;
}

void WeeklyQuizModule::seed(BackendContext &context)
{
    // The loop index is the level, so the order of kWeeklyCategories fixes each bank's difficulty;
    // existing bank rows are kept.
    for (int level = 0; level < kWeeklyCategories.size(); ++level)
        context.db.execute(QStringLiteral("INSERT OR IGNORE INTO weekly_quizzes VALUES (?, ?, ?)"),
                           {kBankWeek, kWeeklyCategories.at(level),
                            QString::fromUtf8(QJsonDocument(weeklyBank(kWeeklyCategories.at(level), level)).toJson(QJsonDocument::Compact))});
    const QDateTime now = context.clock.now();
    const qint64 at = now.toSecsSinceEpoch();
    // Seeded scores use the same week id function as status, start and finish, so they land in the
    // week those routes look up.
    const QString thisWeek = AppDatabase::currentWeekId(now);
    // This week: the seeded learners, alternately in the two youngest categories.
    const auto learners = context.db.query(QStringLiteral("SELECT id FROM users WHERE id LIKE 'learner-%' ORDER BY id"));
    int n = 0;
    for (const SqlRow &row : learners) {
        // n % 2 alternates beginner and intermediate in id order.
        const QString category = kWeeklyCategories.at(n % 2);
        // Worked example: n = 3 gives intermediate, 8 − 1 = 7 correct, 195 s, finished ten minutes
        // ago; the correct count drops by one for every two learners.
        weeklySeedScore(context, rowText(row, QStringLiteral("id")), thisWeek, category, 8 - (n / 2) % 8, 120 + 25 * n, at - 600);
        ++n;
    }
    // Two past weeks for the seeded pupils and the seeded personal account with a finished registration.
    const auto people = context.db.query(
        QStringLiteral("SELECT id, age_category FROM users WHERE id IN (SELECT user_id FROM pupil_logins) "
                       "OR email = 'sam.demo@vantrel.test' ORDER BY id"));
    for (int back = 1; back <= 2; ++back) {
        // back = 1 and 2 go one and two weeks before now, each mapped to its own week id.
        const QDateTime then = now.addDays(-7 * back);
        const QString week = AppDatabase::currentWeekId(then);
        int k = 0;
        for (const SqlRow &row : people) {
            const QString stored = rowText(row, QStringLiteral("age_category"));
            // An empty or unknown age_category falls back to beginner.
            const QString category = kWeeklyCategories.contains(stored) ? stored : kWeeklyCategories.first();
            // Correct answers cycle through 5 to 8; for example k = 0 with back = 1 gives 6
            // correct in 200 s.
            weeklySeedScore(context, rowText(row, QStringLiteral("id")), week, category, 5 + (k + back) % 4, 200 + 40 * k,
                            then.toSecsSinceEpoch());
            ++k;
        }
    }
}

void WeeklyQuizModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("weekly quiz"), QStringLiteral("8 questions per category, every week"),
                      kWeeklyCategories.join(QStringLiteral(", ")));
    context.seeds.add(QStringLiteral("weekly scores"), QStringLiteral("learners this week; pupils and personal: 2 past weeks"),
                      QStringLiteral("/quiz/leaderboard"));
}

// Finished or not, any attempt counts; callers only test whether the result is empty.
std::vector<SqlRow> WeeklyQuizModule::attemptOfWeek(BackendContext &context, const QString &userId, const QString &week) const
{
    return context.db.query(QStringLiteral("SELECT * FROM quiz_attempts WHERE user_id = ? AND week_id = ?"), {userId, week});
}

std::expected<SqlRow, FakeReply> WeeklyQuizModule::ownAttempt(BackendContext &context, const QString &attemptId,
                                                              const TokenClaims &caller) const
{
    // Matching on both id and caller makes another user's attempt look like one that does not
    // exist.
    const auto rows = context.db.query(QStringLiteral("SELECT * FROM quiz_attempts WHERE id = ? AND user_id = ?"),
                                       {attemptId, caller.subject});
    if (rows.empty())
        return std::unexpected(FakeReply::error(404, QStringLiteral("QUIZ_ATTEMPT_NOT_FOUND"), QStringLiteral("No such attempt")));
    // finished_at stays NULL from start until finish, so a non-NULL value means the attempt is
    // over.
    if (!isSqlNull(rows.front().value(QStringLiteral("finished_at"))))
        return std::unexpected(weeklyAttemptFinished());
    return rows.front();
}

FakeReply WeeklyQuizModule::status(BackendContext &context, const RecordedRequest &request) const
{
    const auto caller = context.authenticate(request);
    if (!caller)
        return caller.error();
    const QDateTime now = context.clock.now();
    const Window w = windowAt(firstOpen_, now);
    const QString week = AppDatabase::currentWeekId(now);
    QJsonObject body{{QStringLiteral("phase"), w.phase},
                     {QStringLiteral("weekId"), week},
                     {QStringLiteral("nextWindowOpen"), weeklyIso(w.nextOpen)},
                     {QStringLiteral("closeAt"), weeklyIso(w.closeAt)},
                     {QStringLiteral("graceEndAt"), weeklyIso(w.graceEndAt)},
                     {QStringLiteral("reason"), QJsonValue::Null},
                     {QStringLiteral("lastCompletedWeekId"), QJsonValue::Null}};
    // A user who already has an attempt this week sees "closed" during an open window; the grace
    // and closed phases are reported as they are.
    if (!attemptOfWeek(context, caller->subject, week).empty()) {
        body.insert(QStringLiteral("reason"), QStringLiteral("alreadyAttempted"));
        if (w.phase == QStringLiteral("open"))
            body.insert(QStringLiteral("phase"), QStringLiteral("closed"));
    }
    return FakeReply::json(200, body);
}

FakeReply WeeklyQuizModule::start(BackendContext &context, const RecordedRequest &request) const
{
    const auto call = context.authenticateWithBody(request);
    if (!call)
        return call.error();
    const QString category = call->body.value(QStringLiteral("category")).toString();
    // The category is checked before the window, so a bad category is a validation error even
    // while the quiz is closed.
    if (!kWeeklyCategories.contains(category))
        return validationFailed(QStringLiteral("category must be beginner, intermediate, advanced or expert"));
    const QDateTime now = context.clock.now();
    const Window w = windowAt(firstOpen_, now);
    // Only the open phase allows a start; grace and closed both give 409 along with the next
    // opening.
    if (w.phase != QStringLiteral("open"))
        return FakeReply::error(409, QStringLiteral("QUIZ_WINDOW_CLOSED"), QStringLiteral("The weekly quiz is not open"),
                                QJsonObject{{QStringLiteral("nextWindowOpen"), weeklyIso(w.nextOpen)}});
    const QString week = AppDatabase::currentWeekId(now);
    // There is one attempt per user per week across all categories, not one per category.
    if (!attemptOfWeek(context, call->caller.subject, week).empty())
        return FakeReply::error(409, QStringLiteral("QUIZ_ALREADY_ATTEMPTED"),
                                QStringLiteral("You have already taken this week's quiz"));
    const QJsonArray questions = weeklyQuestionsOf(context, category);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // total_questions is the size of the bank now, which answer later uses as its upper bound.
    context.db.execute(QStringLiteral("INSERT INTO quiz_attempts (id, user_id, week_id, category, started_at, total_questions) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {id, call->caller.subject, week, category, now.toSecsSinceEpoch(), qint64(questions.size())});
    return FakeReply::json(200, QJsonObject{{QStringLiteral("attemptId"), id},
                                            {QStringLiteral("questions"), publicQuestions(questions)},
                                            {QStringLiteral("durationSeconds"), weeklyDurationSeconds(category)}});
}

FakeReply WeeklyQuizModule::answer(BackendContext &context, const RecordedRequest &request, const QString &attemptId) const
{
    const auto call = context.authenticateWithBody(request);
    if (!call)
        return call.error();
    const QJsonObject &body = call->body;
    const auto question = requiredInteger(body, QStringLiteral("questionIndex"));
    const auto choice = requiredInteger(body, QStringLiteral("answerIndex"));
    // Fields are checked in order, so a bad questionIndex is reported before a bad answerIndex.
    for (const auto *field : {&question, &choice})
        if (!*field)
            return validationFailed(field->error());
    const auto attempt = ownAttempt(context, attemptId, call->caller);
    if (!attempt)
        return attempt.error();
    // answerIndex must be 0 to 3 to match the four options each question has.
    if (*question < 0 || *question >= rowInt(*attempt, QStringLiteral("total_questions")) || *choice < 0 || *choice > 3)
        return validationFailed(QStringLiteral("questionIndex or answerIndex is out of range"));
    QJsonObject answers = QJsonDocument::fromJson(rowText(*attempt, QStringLiteral("answers")).toUtf8()).object();
    // Answers are keyed by the question index as text; answering the same question again replaces
    // the earlier choice.
    answers.insert(QString::number(*question), *choice);
    context.db.execute(QStringLiteral("UPDATE quiz_attempts SET answers = ? WHERE id = ?"),
                       {QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact)),
                        rowText(*attempt, QStringLiteral("id"))});
    return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
}

FakeReply WeeklyQuizModule::finish(BackendContext &context, const RecordedRequest &request, const QString &attemptId) const
{
    const auto call = context.authenticateWithBody(request);
    if (!call)
        return call.error();
    const auto seconds = requiredInteger(call->body, QStringLiteral("timeTakenSeconds"));
    // The reported time must be a non-negative integer to pass, although scoring uses the server's
    // elapsed time.
    if (!seconds || *seconds < 0)
        return validationFailed(seconds ? QStringLiteral("timeTakenSeconds must not be negative") : seconds.error());
    const auto attempt = ownAttempt(context, attemptId, call->caller);
    if (!attempt)
        return attempt.error();
    const QString id = rowText(*attempt, QStringLiteral("id"));
    const QString week = rowText(*attempt, QStringLiteral("week_id"));
    const QString category = rowText(*attempt, QStringLiteral("category"));
    const QJsonArray questions = weeklyQuestionsOf(context, category);
    const QJsonObject answers = QJsonDocument::fromJson(rowText(*attempt, QStringLiteral("answers")).toUtf8()).object();
    qint64 correct = 0;
    QJsonArray revealed;
    // Scoring runs over the current bank; an unanswered index reads as -1 and never matches a
    // correct index.
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const int right = questions.at(i).toObject().value(QStringLiteral("correctIndex")).toInt();
        revealed.append(right);
        if (answers.value(QString::number(i)).toInteger(-1) == right)
            ++correct;
    }
    // The time taken is the server's own, from the start to this finish; the time the client reports is not
    // trusted. A finish after the attempt's time (an offline replay days later) is scored on its answers alone.
    const qint64 allowed = weeklyDurationSeconds(category);
    const qint64 elapsed = context.clock.now().toSecsSinceEpoch() - rowInt(*attempt, QStringLiteral("started_at"));
    const qint64 taken = std::clamp<qint64>(elapsed, 0, allowed);
    const qint64 base = correct * kPointsPerAnswer;
    // Worked example for expert (1500 s): 300 s elapsed gives a bonus of (1500 − 300) / 10 = 120.
    // With 2000 s elapsed the time is stored as 1500 and the bonus is 0. A negative elapsed time
    // is stored as 0 and earns the full 150.
    const qint64 bonus = correct > 0 && elapsed <= allowed ? (allowed - taken) / 10 : 0;
    // Setting finished_at here makes any later answer or finish call on this attempt return 409.
    context.db.execute(QStringLiteral("UPDATE quiz_attempts SET finished_at = ?, correct_answers = ?, total_questions = ?, "
                                      "base_score = ?, speed_bonus = ?, total_score = ?, time_taken_seconds = ? WHERE id = ?"),
                       {context.clock.now().toSecsSinceEpoch(), correct, qint64(questions.size()), base, bonus, base + bonus, taken, id});
    // The rank is one more than the number of finished attempts in this week and category with a
    // strictly higher score, so ties share a rank and the caller's own row is never counted.
    const auto better = context.db.query(QStringLiteral("SELECT count(*) AS n FROM quiz_attempts WHERE week_id = ? AND category = ? "
                                                        "AND finished_at IS NOT NULL AND total_score > ?"),
                                         {week, category, base + bonus});
    return FakeReply::json(200, QJsonObject{{QStringLiteral("totalScore"), base + bonus},
                                            {QStringLiteral("rank"), rowInt(better.front(), QStringLiteral("n")) + 1},
                                            {QStringLiteral("correctAnswers"), correct},
                                            {QStringLiteral("baseScore"), base},
                                            {QStringLiteral("speedBonus"), bonus},
                                            {QStringLiteral("revealedCorrect"), revealed}});
}

FakeReply WeeklyQuizModule::leaderboard(BackendContext &context, const RecordedRequest &request) const
{
    const auto caller = context.authenticate(request);
    if (!caller)
        return caller.error();
    const QString week = request.query.queryItemValue(QStringLiteral("weekId"));
    const QString category = request.query.queryItemValue(QStringLiteral("category"));
    if (week.isEmpty() || !kWeeklyCategories.contains(category))
        return validationFailed(QStringLiteral("weekId and a known category are required"));
    const QDateTime now = context.clock.now();
    // The status is pending only for the current week while it is in its grace period; any other
    // week, or any other phase, is ready.
    const bool scoring = week == AppDatabase::currentWeekId(now) &&
                         windowAt(firstOpen_, now).phase == QStringLiteral("grace_period");
    // Ties are ordered by earlier finish; the left joins keep an attempt even when its user or
    // school row is missing, with empty text in those fields.
    const auto rows = context.db.query(
        QStringLiteral("SELECT a.user_id, a.total_score, u.display_name, u.avatar_key, i.name AS school FROM quiz_attempts a "
                       "LEFT JOIN users u ON u.id = a.user_id LEFT JOIN institutions i ON i.id = u.institution_id "
                       "WHERE a.week_id = ? AND a.category = ? AND a.finished_at IS NOT NULL "
                       "ORDER BY a.total_score DESC, a.finished_at ASC"),
        {week, category});
    QJsonArray top;
    QJsonValue me = QJsonValue::Null;
    // Competition ranking, as the finish reports it: equal scores share a rank.
    qint64 position = 0, rank = 0, previous = -1;
    for (const SqlRow &row : rows) {
        ++position;
        const qint64 score = rowInt(row, QStringLiteral("total_score"));
        if (score != previous)
            rank = position;
        previous = score;
        const bool mine = rowText(row, QStringLiteral("user_id")) == caller->subject;
        const QJsonObject entry{{QStringLiteral("rank"), rank},
                                {QStringLiteral("displayName"), rowText(row, QStringLiteral("display_name"))},
                                {QStringLiteral("school"), rowText(row, QStringLiteral("school"))},
                                {QStringLiteral("totalScore"), rowInt(row, QStringLiteral("total_score"))},
                                {QStringLiteral("userId"), rowText(row, QStringLiteral("user_id"))},
                                {QStringLiteral("avatarKey"), rowTextOrNull(row, QStringLiteral("avatar_key"))},
                                {QStringLiteral("isCurrentPlayer"), mine}};
        // The top list is cut after ten positions, which can split a tie; the caller's own entry
        // is still reported from any position.
        if (position <= 10)
            top.append(entry);
        if (mine)
            me = entry;
    }
    QJsonObject body{{QStringLiteral("topPlayers"), top},
                     {QStringLiteral("status"), scoring ? QStringLiteral("pending") : QStringLiteral("ready")}};
    // currentUser is left out when the caller has no finished attempt for that week and category.
    if (me.isObject())
        body.insert(QStringLiteral("currentUser"), me);
    return FakeReply::json(200, body);
}

void WeeklyQuizModule::install(BackendContext &context)
{
    // The first opening is fixed once, when install runs, at the clock time plus the configured
    // offset, and every later window repeats weekly from it. The handlers hold this and the
    // context pointer, so both must outlive the router.
    firstOpen_ = context.clock.now().addSecs(context.options.weeklyOpensInSeconds);
    BackendContext *ctx = &context;
    context.router.add(QStringLiteral("GET"), QStringLiteral("/quiz/status"),
                       [this, ctx](const BackendRequest &r) { return status(*ctx, r.http); });
    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/start"),
                       [this, ctx](const BackendRequest &r) { return start(*ctx, r.http); });
    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/attempt/{id}/answer"),
                       [this, ctx](const BackendRequest &r) { return answer(*ctx, r.http, r.params.value(QStringLiteral("id"))); });
    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/attempt/{id}/finish"),
                       [this, ctx](const BackendRequest &r) { return finish(*ctx, r.http, r.params.value(QStringLiteral("id"))); });
    context.router.add(QStringLiteral("GET"), QStringLiteral("/quiz/leaderboard"),
                       [this, ctx](const BackendRequest &r) { return leaderboard(*ctx, r.http); });
}
