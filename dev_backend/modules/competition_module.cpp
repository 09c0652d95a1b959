/*
 * Serves the competition quiz endpoints of the development backend (catalogue, start, answer,
 * finish, leaderboard) and the one quiz picture, keeping attempts and answers in two SQLite
 * tables. install builds competitions_ once from CompetitionDefinitions::all at the clock's
 * current time and registers routes; every handler reads competitions_ and resolves the caller
 * from the token and the users row before touching the tables. A pupil gets one attempt per
 * competition: start creates or resumes it, answer stores one choice per question, and finish
 * scores it, stores the reply under the idempotency key and ranks it. finish and leaderboard share
 * the kRanked ordering, so a rank in a finish reply matches the position on the board.
 */
#include "dev_backend/modules/competition_module.h"

#include "app/core/db/sql_value.h"
#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/age_category_mapper.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/seed_table.h"
#include "fake_backend/fake_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

// The only picture route this module registers; install serves the PNG bytes here.
const QString kPicturePath = QStringLiteral("/quiz-pictures/dots.png");
// Handed out as an imageUrl for "broken" questions, but install registers no route for it.
const QString kBrokenPicturePath = QStringLiteral("/quiz-pictures/missing.png");
// Passed to CompetitionDefinitions::all as the seeded school, so school-only competitions match
// callers whose institution_id is this value.
const QString kSchool = QStringLiteral("school-brightwater");
// User id of the seeded pupil; seed writes her tournament and relay attempts under it.
const QString kAda = QStringLiteral("pupil-ada");

// The codes and messages are plain ASCII literals, so a Latin-1 conversion is enough.
FakeReply competitionError(int status, const char *code, const char *message)
{
    return FakeReply::error(status, QString::fromLatin1(code), QString::fromLatin1(message));
}

// Converts to UTC first, so the ISO text ends in Z whatever zone the clock uses; milliseconds are
// dropped.
QString competitionIso(const QDateTime &time) { return time.toUTC().toString(Qt::ISODate); }

// The finished attempts of one competition and level, best first.
const QString kRanked = QStringLiteral(
    "SELECT id, user_id, display_name, institution_name, total_score, correct_answers, time_taken_secs "
    "FROM competition_attempts WHERE quiz_id = ? AND category = ? AND finished_at IS NOT NULL "
    "ORDER BY total_score DESC, time_taken_secs ASC, id ASC");

// avatarKey is always null here, and institutionName is null when the attempt stored no school.
QJsonObject competitionEntry(const SqlRow &row, qint64 rank)
{
    return QJsonObject{{QStringLiteral("rank"), rank},
                       {QStringLiteral("userId"), rowText(row, QStringLiteral("user_id"))},
                       {QStringLiteral("displayName"), rowText(row, QStringLiteral("display_name"))},
                       {QStringLiteral("avatarKey"), QJsonValue::Null},
                       {QStringLiteral("institutionName"), rowTextOrNull(row, QStringLiteral("institution_name"))},
                       {QStringLiteral("totalScore"), rowInt(row, QStringLiteral("total_score"))},
                       {QStringLiteral("correctAnswers"), rowInt(row, QStringLiteral("correct_answers"))},
                       {QStringLiteral("timeTakenSecs"), rowInt(row, QStringLiteral("time_taken_secs"))}};
}

} // namespace

// UNIQUE (quiz_id, user_id) limits each pupil to one attempt per competition; seed's INSERT OR
// IGNORE and start's reuse of an existing row both rely on it. A null finished_at marks an attempt
// still in progress, and result keeps the JSON of the first finish for replays.
QStringList CompetitionModule::schema() const
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS competition_attempts (id INTEGER PRIMARY KEY, "
                           "quiz_id TEXT NOT NULL, user_id TEXT NOT NULL, category TEXT NOT NULL, display_name TEXT NOT NULL, "
                           "institution_name TEXT, started_at INTEGER NOT NULL, finished_at INTEGER, finish_key TEXT, "
                           "total_score INTEGER, correct_answers INTEGER, time_taken_secs INTEGER, result TEXT, "
                           "UNIQUE (quiz_id, user_id))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS competition_answers (attempt_id INTEGER NOT NULL, "
                           "question_index INTEGER NOT NULL, answer_index INTEGER NOT NULL, PRIMARY KEY (attempt_id, question_index))")};
}

// Safe to run on every start: the tournament rows are ignored once present, and the relay attempt
// is inserted only when missing. Times are relative to the clock, so the seeded situations look
// the same on each start.
void CompetitionModule::seed(BackendContext &context)
{
    const qint64 now = context.clock.now().toMSecsSinceEpoch();
    // A closed tournament of 25: 24 rivals and Ada, who came 23rd.
    const QString insert = QStringLiteral(
        "INSERT OR IGNORE INTO competition_attempts (quiz_id, user_id, category, display_name, institution_name, started_at, "
        "finished_at, finish_key, total_score, correct_answers, time_taken_secs) VALUES (?, ?, 'beginner', ?, ?, ?, ?, ?, ?, ?, ?)");
    // 25 days before now, in milliseconds: 25 * 24 * 3600 * 1000 = 2,160,000,000.
    const qint64 held = now - qint64(25) * 24 * 3600 * 1000;
    // Rival k scores 1500 - 50k with points / 100 correct: k = 1 gives 1450 and 14, k = 24 gives
    // 300 and 3. Every third rival has no school, and ids are zero-padded, as in
    // "tournament-rival-07". Each rival finished 300 s after starting.
    for (int k = 1; k <= kTournamentRivals; ++k) {
        const qint64 points = 1500 - 50 * k;
        context.db.execute(insert, {CompetitionDefinitions::kTournament, QStringLiteral("tournament-rival-%1").arg(k, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("Rival %1").arg(k), k % 3 == 0 ? SqlValue() : SqlValue(QStringLiteral("Northfield Academy")),
                                    held, held + 300000, QStringLiteral("seed-%1").arg(k), points, points / 100, qint64(300)});
    }
    // With 380 points Ada sits between rival 22 (400) and rival 23 (350), so 22 rivals rank above
    // her and she comes 23rd of 25. Her 420000 ms from start to finish matches her 420 s.
    context.db.execute(insert, {CompetitionDefinitions::kTournament, kAda, QStringLiteral("Ada Demo"), QStringLiteral("Brightwater Primary School"),
                                held, held + 420000, QStringLiteral("seed-ada"), qint64(380), qint64(3), qint64(420)});
    // Ada's attempt of the relay, never finished; its competition is in its grace period.
    if (context.db.query(QStringLiteral("SELECT 1 FROM competition_attempts WHERE quiz_id = ? AND user_id = ?"),
                         {CompetitionDefinitions::kGrace, kAda}).empty()) {
        // A plain INSERT would violate the UNIQUE pair on a second start, hence the existence
        // check above. The attempt started 20 minutes ago and has no finished_at, so it stays
        // open.
        context.db.execute(QStringLiteral("INSERT INTO competition_attempts (quiz_id, user_id, category, display_name, institution_name, "
                                          "started_at) VALUES (?, ?, 'beginner', 'Ada Demo', 'Brightwater Primary School', ?)"),
                           {CompetitionDefinitions::kGrace, kAda, now - qint64(20) * 60 * 1000});
        // Read straight after the insert so both answer rows point at the new attempt.
        const qint64 attempt = context.db.lastInsertRowId();
        // Question 0 answered with option 1 and question 1 with option 0; the primary key keeps
        // these to one row per question.
        context.db.execute(QStringLiteral("INSERT OR IGNORE INTO competition_answers VALUES (?, 0, 1), (?, 1, 0)"), {attempt, attempt});
    }
}

// The third argument names the account or page each line applies to; the first line reports the
// configured opening delay.
void CompetitionModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("competitions"),
                      QStringLiteral("school cup, Quick Sums Sprint (2 min), global one opening %1 s after start")
                          .arg(context.options.competitionOpensInSeconds),
                      QStringLiteral("/game/quiz-v2"));
    context.seeds.add(QStringLiteral("competitions"),
                      QStringLiteral("closed Winter Tournament (Ada 23rd of 25), Autumn Relay in grace (Ada unfinished), "
                                     "Secret Puzzle Club (access code: refused), Schools Tournament (open, between schools), "
                                     "closed Spring Puzzle Club (leaderboard refused)"),
                      QStringLiteral("ada.demo"));
    context.seeds.add(QStringLiteral("competitions"), QStringLiteral("none offered: an empty catalogue"), QStringLiteral("dara.demo"));
}

// A missing users row yields nullopt, which signedInCaller turns into a 401. Defaults fill the
// gaps: "Player" for a blank name and "beginner" when the age category is blank or the mapper
// gives no level. The school id and school name are both set only when institution_id is
// non-empty.
std::optional<CompetitionModule::Caller> CompetitionModule::callerOf(BackendContext &context, const TokenClaims &claims) const
{
    const auto rows = context.db.query(QStringLiteral("SELECT u.display_name, u.age_category, u.institution_id, i.name AS school "
                                                      "FROM users u LEFT JOIN institutions i ON i.id = u.institution_id WHERE u.id = ?"),
                                       {claims.subject});
    if (rows.empty())
        return std::nullopt;
    const SqlRow &row = rows.front();
    const QString school = rowText(row, QStringLiteral("institution_id"));
    const QString name = rowText(row, QStringLiteral("display_name"));
    const QString category = rowText(row, QStringLiteral("age_category"));
    return Caller{claims.subject, name.isEmpty() ? QStringLiteral("Player") : name,
                  AgeCategoryMapper::toQuizLevel(category.isEmpty() ? std::nullopt : std::optional<QString>(category))
                      .value_or(QStringLiteral("beginner")),
                  school.isEmpty() ? std::nullopt : std::optional<QString>(school),
                  school.isEmpty() ? std::nullopt : std::optional<QString>(rowText(row, QStringLiteral("school")))};
}

// Two failures are kept apart: authenticate's own error is passed through unchanged, and a valid
// token for a user with no row becomes AUTH_INVALID_TOKEN.
std::expected<CompetitionModule::Caller, FakeReply> CompetitionModule::signedInCaller(BackendContext &context,
                                                                                     const RecordedRequest &request) const
{
    const auto claims = context.authenticate(request);
    if (!claims)
        return std::unexpected(claims.error());
    std::optional<Caller> caller = callerOf(context, *claims);
    if (!caller)
        return std::unexpected(competitionError(401, "AUTH_INVALID_TOKEN", "Unknown user"));
    return std::move(*caller);
}

// An unknown id gives 404 before visibility is checked; a visible but barred competition gives 403
// with the caller's `forbidden` text, which start and leaderboard word differently.
std::expected<const CompetitionDefinition *, FakeReply> CompetitionModule::competitionFor(const Caller &caller,
                                                                                          const QString &quizId,
                                                                                          const char *forbidden) const
{
    const CompetitionDefinition *competition = find(quizId);
    if (!competition)
        return std::unexpected(competitionError(404, "ROUTE_NOT_FOUND", "No such competition"));
    if (!mayTakePart(*competition, caller))
        return std::unexpected(competitionError(403, "FORBIDDEN", forbidden));
    return competition;
}

namespace {
// The caller's own attempt named in the path; any other id (not a number, someone else's) is not found.
std::expected<SqlRow, FakeReply> callerAttempt(BackendContext &context, const QString &attemptText, const QString &subject)
{
    // Text that is not an integer skips the query entirely. Filtering on user_id means another
    // pupil's attempt answers 404, the same as a missing one, rather than 403.
    bool numeric = false;
    const qint64 attemptId = attemptText.toLongLong(&numeric);
    const auto rows = numeric ? context.db.query(QStringLiteral("SELECT * FROM competition_attempts WHERE id = ? AND user_id = ?"),
                                                 {attemptId, subject})
                              : std::vector<SqlRow>{};
    if (rows.empty())
        return std::unexpected(competitionError(404, "ATTEMPT_NOT_FOUND", "No such attempt"));
    return rows.front();
}
} // namespace

// Linear search over competitions_; the returned pointer stays valid only until install reassigns
// the list.
const CompetitionDefinition *CompetitionModule::find(const QString &id) const
{
    for (const CompetitionDefinition &competition : competitions_)
        if (competition.id == id)
            return &competition;
    return nullptr;
}

bool CompetitionModule::listedFor(const CompetitionDefinition &competition, const Caller &caller) const
{
    // This caller is shown no competitions at all.
    if (caller.id == kWithoutCompetitions)
        return false;
    // Only the two school types are restricted. They compare the optional ids, so a school
    // competition with no institutionId would also match a caller without a school, since two
    // empty optionals compare equal.
    const bool schools = competition.type == QLatin1String("INSTITUTION_ONLY") || competition.type == QLatin1String("MULTI_INSTITUTION");
    return !schools || competition.institutionId == caller.institutionId;
}

// An access-code competition still shows in the catalogue through listedFor, but start and
// leaderboard refuse it with 403.
bool CompetitionModule::mayTakePart(const CompetitionDefinition &competition, const Caller &caller) const
{
    // No request sends an access code, so an access-code competition refuses everyone.
    return competition.type != QLatin1String("ACCESS_CODE") && listedFor(competition, caller);
}

// correctIndex and explanation are never sent here; they only appear in finish's review, after the
// attempt is closed.
QJsonObject CompetitionModule::questionJson(BackendContext &context, const CompetitionQuestion &question) const
{
    QJsonObject json{{QStringLiteral("id"), question.id},
                     {QStringLiteral("text"), question.text},
                     {QStringLiteral("options"), QJsonArray::fromStringList(question.options)}};
    // Built from the server's port at each call, so the URL follows whatever port the fake server
    // bound. A question with an empty picture gets no imageUrl key at all.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(context.http.port());
    if (question.picture == QLatin1String("served"))
        json.insert(QStringLiteral("imageUrl"), base + kPicturePath);
    else if (question.picture == QLatin1String("broken"))
        json.insert(QStringLiteral("imageUrl"), base + kBrokenPicturePath);
    return json;
}

QJsonObject CompetitionModule::startReply(BackendContext &context, const CompetitionDefinition &competition, qint64 attemptId) const
{
    QJsonArray questions;
    for (const CompetitionQuestion &question : competition.questions)
        questions.append(questionJson(context, question));
    // The level is read back from the stored attempt, so a resumed attempt keeps the level it was
    // created with even if the user's age category has since changed.
    const auto rows = context.db.query(QStringLiteral("SELECT category FROM competition_attempts WHERE id = ?"), {attemptId});
    return QJsonObject{{QStringLiteral("attemptId"), attemptId},
                       {QStringLiteral("quizId"), competition.id},
                       {QStringLiteral("title"), competition.title},
                       {QStringLiteral("ageCategory"), rows.empty() ? QStringLiteral("beginner") : rowText(rows.front(), QStringLiteral("category"))},
                       {QStringLiteral("durationSeconds"), competition.durationMinutes * 60},
                       {QStringLiteral("totalQuestions"), qint64(competition.questions.size())},
                       {QStringLiteral("questions"), questions}};
}

// Returns the 1-based position among finished attempts of the same competition and level, or 0
// when the attempt is not among them. Ties on score go to the shorter time, then to the lower id,
// so no two attempts share a rank.
qint64 CompetitionModule::rankOf(BackendContext &context, const QString &quizId, const QString &category, qint64 attemptId) const
{
    qint64 rank = 0;
    for (const SqlRow &row : context.db.query(kRanked, {quizId, category})) {
        ++rank;
        if (rowInt(row, QStringLiteral("id")) == attemptId)
            return rank;
    }
    return 0;
}

FakeReply CompetitionModule::catalog(BackendContext &context, const RecordedRequest &request) const
{
    const auto caller = signedInCaller(context, request);
    if (!caller)
        return caller.error();
    const QDateTime now = context.clock.now();
    QJsonArray quizzes;
    // Runs one attempt query per listed competition; unlisted ones are skipped before any lookup.
    for (const CompetitionDefinition &competition : competitions_) {
        if (!listedFor(competition, *caller))
            continue;
        QJsonObject item{{QStringLiteral("id"), competition.id},
                         {QStringLiteral("title"), competition.title},
                         {QStringLiteral("description"), competition.description},
                         {QStringLiteral("type"), competition.type},
                         {QStringLiteral("status"), competition.statusAt(now)},
                         {QStringLiteral("startAt"), competitionIso(competition.startAt)},
                         {QStringLiteral("closeAt"), competitionIso(competition.closeAt)},
                         {QStringLiteral("graceEndAt"), competitionIso(competition.graceEndAt)},
                         {QStringLiteral("durationMinutes"), competition.durationMinutes},
                         {QStringLiteral("hasAttempted"), false}};
        const auto rows = context.db.query(QStringLiteral("SELECT id, finished_at, total_score FROM competition_attempts "
                                                          "WHERE quiz_id = ? AND user_id = ?"),
                                           {competition.id, caller->id});
        // An unfinished attempt still exposes attemptId, so a client can resume it while
        // hasAttempted stays false and no score is sent.
        if (!rows.empty()) {
            const SqlRow &row = rows.front();
            item.insert(QStringLiteral("attemptId"), rowInt(row, QStringLiteral("id")));
            if (!isSqlNull(row.value(QStringLiteral("finished_at")))) {
                item.insert(QStringLiteral("hasAttempted"), true);
                item.insert(QStringLiteral("score"), rowInt(row, QStringLiteral("total_score")));
            }
        }
        quizzes.append(item);
    }
    return FakeReply::json(200, QJsonObject{{QStringLiteral("quizzes"), quizzes}});
}

FakeReply CompetitionModule::start(BackendContext &context, const RecordedRequest &request, const QString &quizId) const
{
    const auto caller = signedInCaller(context, request);
    if (!caller)
        return caller.error();
    const auto found = competitionFor(*caller, quizId, "You may not take part in this competition");
    if (!found)
        return found.error();
    const CompetitionDefinition *competition = *found;
    const auto rows = context.db.query(QStringLiteral("SELECT id, finished_at FROM competition_attempts WHERE quiz_id = ? AND user_id = ?"),
                                       {quizId, caller->id});
    // Checked before the window, so a pupil who finished sees QUIZ_ALREADY_ATTEMPTED even once the
    // competition has closed.
    if (!rows.empty() && !isSqlNull(rows.front().value(QStringLiteral("finished_at"))))
        return competitionError(409, "QUIZ_ALREADY_ATTEMPTED", "You have already finished this competition");
    // Only "active" admits a start or a resume; during the grace period an unfinished attempt
    // cannot be resumed here, although answer and finish still accept it.
    if (competition->statusAt(context.clock.now()) != QLatin1String("active"))
        return competitionError(409, "QUIZ_WINDOW_CLOSED", "This competition is not open");
    qint64 attemptId = 0;
    // A resumed attempt keeps its original started_at, so the attempt's clock keeps running across
    // restarts of the quiz.
    if (!rows.empty()) {
        attemptId = rowInt(rows.front(), QStringLiteral("id"));
    } else {
        context.db.execute(QStringLiteral("INSERT INTO competition_attempts (quiz_id, user_id, category, display_name, institution_name, "
                                          "started_at) VALUES (?, ?, ?, ?, ?, ?)"),
                           {quizId, caller->id, caller->level, caller->displayName, sqlText(caller->institutionName),
                            context.clock.now().toMSecsSinceEpoch()});
        // The new row's id; the stored level, name and school are the caller's at this moment.
        attemptId = context.db.lastInsertRowId();
    }
    return FakeReply::json(200, startReply(context, *competition, attemptId));
}

FakeReply CompetitionModule::answer(BackendContext &context, const RecordedRequest &request, const QString &attemptText) const
{
    // Unlike the other handlers, this one also needs a parsed body, and its caller is the token
    // subject only, with no users lookup.
    const auto call = context.authenticateWithBody(request);
    if (!call)
        return call.error();
    const auto found = callerAttempt(context, attemptText, call->caller.subject);
    if (!found)
        return found.error();
    const SqlRow &attempt = *found;
    const qint64 attemptId = rowInt(attempt, QStringLiteral("id"));
    const CompetitionDefinition *competition = find(rowText(attempt, QStringLiteral("quiz_id")));
    if (!competition)
        return competitionError(404, "ROUTE_NOT_FOUND", "No such competition");
    if (!isSqlNull(attempt.value(QStringLiteral("finished_at"))))
        return competitionError(409, "QUIZ_ALREADY_SUBMITTED", "This attempt is finished");
    const QDateTime now = context.clock.now();
    // The grace end is the hard cutoff for answers, even for an attempt with time left.
    if (now >= competition->graceEndAt)
        return competitionError(409, "QUIZ_GRACE_PERIOD_ENDED", "This competition has closed");
    // Elapsed time must not exceed the allowance: with 10 minutes the limit is 600000 ms, so an
    // answer at exactly 600000 ms passes and one at 600001 ms is refused.
    if (now.toMSecsSinceEpoch() - rowInt(attempt, QStringLiteral("started_at")) > qint64(competition->durationMinutes) * 60 * 1000)
        return competitionError(409, "QUIZ_ATTEMPT_EXPIRED", "The time for this attempt is over");
    const auto question = requiredInteger(call->body, QStringLiteral("questionIndex"));
    const auto choice = requiredInteger(call->body, QStringLiteral("answerIndex"));
    // A missing questionIndex is reported before a missing answerIndex, and both before either
    // range check.
    if (!question)
        return validationFailed(question.error());
    if (!choice)
        return validationFailed(choice.error());
    if (*question < 0 || *question >= competition->questions.size())
        return validationFailed(QStringLiteral("questionIndex is out of range"));
    if (*choice < 0 || *choice >= competition->questions.at(*question).options.size())
        return validationFailed(QStringLiteral("answerIndex is out of range"));
    // INSERT OR REPLACE lets a pupil change an answer; only the last choice for each question is
    // kept.
    context.db.execute(QStringLiteral("INSERT OR REPLACE INTO competition_answers (attempt_id, question_index, answer_index) VALUES (?, ?, ?)"),
                       {attemptId, *question, *choice});
    return FakeReply::json(200, QJsonObject{{QStringLiteral("accepted"), true}});
}

FakeReply CompetitionModule::finish(BackendContext &context, const RecordedRequest &request, const QString &attemptText) const
{
    const auto claims = context.authenticate(request);
    if (!claims)
        return claims.error();
    // A key made only of whitespace counts as missing after trimming.
    const QString key = QString::fromUtf8(request.header("X-Idempotency-Key")).trimmed();
    if (key.isEmpty())
        return validationFailed(QStringLiteral("X-Idempotency-Key is required"));
    const auto found = callerAttempt(context, attemptText, claims->subject);
    if (!found)
        return found.error();
    const SqlRow &attempt = *found;
    const qint64 attemptId = rowInt(attempt, QStringLiteral("id"));
    // A repeat with the same key and a stored result replays that stored reply exactly, without
    // rescoring; any other key, or a finished row with no result such as the seeded ones, gets
    // 409.
    if (!isSqlNull(attempt.value(QStringLiteral("finished_at")))) {
        const QString result = rowText(attempt, QStringLiteral("result"));
        if (rowText(attempt, QStringLiteral("finish_key")) == key && !result.isEmpty())
            return FakeReply::json(200, QJsonDocument::fromJson(result.toUtf8()).object());
        return competitionError(409, "QUIZ_ALREADY_SUBMITTED", "This attempt was already submitted");
    }
    // finish checks neither the window nor the grace end, so an attempt can be scored after the
    // competition closes.
    const CompetitionDefinition *competition = find(rowText(attempt, QStringLiteral("quiz_id")));
    if (!competition)
        return competitionError(404, "ROUTE_NOT_FOUND", "No such competition");

    QHash<qint64, qint64> given;
    for (const SqlRow &row : context.db.query(QStringLiteral("SELECT question_index, answer_index FROM competition_answers WHERE attempt_id = ?"),
                                              {attemptId}))
        given.insert(rowInt(row, QStringLiteral("question_index")), rowInt(row, QStringLiteral("answer_index")));
    QJsonArray review;
    qint64 correct = 0;
    // Only answers stored by answer count, and those always hold in-range indexes; an unanswered
    // question scores nothing and shows a null selectedIndex.
    for (qsizetype i = 0; i < competition->questions.size(); ++i) {
        const CompetitionQuestion &question = competition->questions.at(i);
        const bool answered = given.contains(i);
        correct += answered && given.value(i) == question.correctIndex ? 1 : 0;
        QJsonObject item{{QStringLiteral("questionId"), question.id},
                         {QStringLiteral("correctIndex"), question.correctIndex},
                         {QStringLiteral("selectedIndex"), answered ? QJsonValue(given.value(i)) : QJsonValue(QJsonValue::Null)}};
        if (!question.explanation.isEmpty())
            item.insert(QStringLiteral("explanation"), question.explanation);
        review.append(item);
    }
    // A late finish is scored with the answers given in time; it earns no speed bonus.
    const qint64 allowed = qint64(competition->durationMinutes) * 60;
    // Whole seconds since the start, clamped to the allowance: with 600 s allowed, a finish after
    // 900 s records 600 and a clock earlier than the start records 0.
    const qint64 taken = std::clamp<qint64>((context.clock.now().toMSecsSinceEpoch() - rowInt(attempt, QStringLiteral("started_at"))) / 1000,
                                            0, allowed);
    const qint64 base = correct * 100;
    // Each correct answer earns up to 50 bonus points, scaled by the share of time left. With 3
    // correct, 600 s allowed and 150 s taken: base 300 and bonus llround(3 * 50 * 450 / 600) =
    // llround(112.5) = 113, since llround rounds halves away from zero, for a total of 413. A
    // finish at the limit earns 0 bonus.
    const qint64 bonus = allowed > 0 ? static_cast<qint64>(std::llround(double(correct) * 50.0 * double(allowed - taken) / double(allowed))) : 0;
    // finished_at must be written before rankOf runs, because kRanked lists only finished
    // attempts; without it the new attempt would rank 0.
    context.db.execute(QStringLiteral("UPDATE competition_attempts SET finished_at = ?, finish_key = ?, total_score = ?, correct_answers = ?, "
                                      "time_taken_secs = ? WHERE id = ?"),
                       {context.clock.now().toMSecsSinceEpoch(), key, base + bonus, correct, taken, attemptId});
    // Ranked within the level stored on the attempt, which is the same level the leaderboard is
    // asked for by category.
    const qint64 rank = rankOf(context, competition->id, rowText(attempt, QStringLiteral("category")), attemptId);
    const QJsonObject result{{QStringLiteral("attemptId"), attemptId},
                             {QStringLiteral("quizId"), competition->id},
                             {QStringLiteral("correctAnswers"), correct},
                             {QStringLiteral("totalQuestions"), qint64(competition->questions.size())},
                             {QStringLiteral("baseScore"), base},
                             {QStringLiteral("speedBonus"), bonus},
                             {QStringLiteral("totalScore"), base + bonus},
                             {QStringLiteral("timeTakenSecs"), taken},
                             {QStringLiteral("rank"), rank > 0 ? QJsonValue(rank) : QJsonValue(QJsonValue::Null)},
                             {QStringLiteral("review"), review}};
    // Stored after the reply is built, so a retry with the same key receives this exact JSON, rank
    // included, even if later finishes have pushed the attempt down.
    context.db.execute(QStringLiteral("UPDATE competition_attempts SET result = ? WHERE id = ?"),
                       {QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)), attemptId});
    return FakeReply::json(200, result);
}

FakeReply CompetitionModule::leaderboard(BackendContext &context, const RecordedRequest &request, const QString &quizId) const
{
    const auto caller = signedInCaller(context, request);
    if (!caller)
        return caller.error();
    // Uses the same visibility rule as start, so access-code and other schools' boards are refused
    // with 403.
    if (const auto found = competitionFor(*caller, quizId, "This leaderboard is not available to you"); !found)
        return found.error();
    // Any non-empty text is accepted; a level nobody played simply gives an empty board with zero
    // participants.
    const QString category = request.query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded);
    if (category.isEmpty())
        return validationFailed(QStringLiteral("category is required"));
    QJsonArray entries;
    QJsonValue current = QJsonValue::Null;
    qint64 rank = 0;
    // Every finished attempt is walked, so totalParticipants counts all of them, while only the
    // first kTopEntries go into entries. currentUser is filled even when the caller ranks below
    // the top list and stays null when the caller has no finished attempt at this level.
    for (const SqlRow &row : context.db.query(kRanked, {quizId, category})) {
        ++rank;
        if (rank <= kTopEntries)
            entries.append(competitionEntry(row, rank));
        if (rowText(row, QStringLiteral("user_id")) == caller->id)
            current = competitionEntry(row, rank);
    }
    return FakeReply::json(200, QJsonObject{{QStringLiteral("quizId"), quizId},
                                            {QStringLiteral("category"), category},
                                            {QStringLiteral("totalParticipants"), rank},
                                            {QStringLiteral("entries"), entries},
                                            {QStringLiteral("currentUser"), current}});
}

void CompetitionModule::install(BackendContext &context)
{
    // The windows are fixed once here, relative to the clock at install; statusAt later compares
    // them with the moving clock, which is how statuses change while the backend runs.
    competitions_ = CompetitionDefinitions::all(context.clock.now(), context.options.competitionOpensInSeconds, kSchool);
    // The routes keep this pointer and `this`, so the context and the module must outlive the
    // router's handlers.
    BackendContext *ctx = &context;
    context.router.add(QStringLiteral("GET"), QStringLiteral("/quiz/v2/catalog"),
                       [this, ctx](const BackendRequest &r) { return catalog(*ctx, r.http); });
    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/v2/{quizId}/start"),
                       [this, ctx](const BackendRequest &r) { return start(*ctx, r.http, r.params.value(QStringLiteral("quizId"))); });
    context.router.add(QStringLiteral("GET"), QStringLiteral("/quiz/v2/{quizId}/leaderboard"),
                       [this, ctx](const BackendRequest &r) { return leaderboard(*ctx, r.http, r.params.value(QStringLiteral("quizId"))); });
    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/v2/attempt/{attemptId}/answer"),
                       [this, ctx](const BackendRequest &r) { return answer(*ctx, r.http, r.params.value(QStringLiteral("attemptId"))); });
    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/v2/attempt/{attemptId}/finish"),
                       [this, ctx](const BackendRequest &r) { return finish(*ctx, r.http, r.params.value(QStringLiteral("attemptId"))); });
    // The PNG bytes are built once and captured by value in the picture route.
    const QByteArray picture = CompetitionDefinitions::picturePng();
    context.router.addSite(QStringLiteral("GET"), kPicturePath,
                           [picture](const BackendRequest &) { return FakeReply::text(200, picture, "image/png"); });
}
