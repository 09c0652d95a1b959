#include "dev_backend/modules/sync_module.h"

#include "app/core/db/sqlite_connection.h"
#include "app/core/utils/wall_clock.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/backend_http.h"
#include "dev_backend/backend_router.h"
#include "dev_backend/backend_rows.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/seed_table.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {
const QStringList kCategories{QStringLiteral("beginner"), QStringLiteral("intermediate"), QStringLiteral("advanced"),
                              QStringLiteral("expert")};

// Five sums per category, harder with each category; the right option moves from question to question.
QJsonArray quizQuestions(const QString &category, int level)
{
    QJsonArray questions;
    for (int i = 0; i < 5; ++i) {
        const int a = (level + 1) * (i + 3) + 2;
        const int b = (level + 2) * (i + 1) + level;
        const int answer = a + b;
        QJsonArray options;
        const int right = i % 4;
        for (int option = 0; option < 4; ++option)
            options.append(QString::number(answer + (option - right) * (level + 1)));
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

const QJsonObject kNinjaTuning{{QStringLiteral("spawnRateEasy"), 7},        {QStringLiteral("spawnRateMedium"), 4},
                               {QStringLiteral("spawnRateHard"), 3},        {QStringLiteral("spawnRateScaleDivider"), 800},
                               {QStringLiteral("minSpawnRate"), 1},         {QStringLiteral("fallTimeEasy"), 9},
                               {QStringLiteral("fallTimeMedium"), 6.5},     {QStringLiteral("fallTimeHard"), 4},
                               {QStringLiteral("fallTimeScaleDivider"), 400}, {QStringLiteral("minFallTime"), 2}};

FakeReply attemptFinished()
{
    return FakeReply::error(409, QStringLiteral("QUIZ_ATTEMPT_FINISHED"), QStringLiteral("This attempt is already finished"));
}
} // namespace

QString SyncModule::weekId(const QDate &day)
{
    int year = 0;
    const int week = day.weekNumber(&year);
    return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

QStringList SyncModule::schema() const
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS ninja_config (id INTEGER PRIMARY KEY CHECK (id = 1), tuning TEXT NOT NULL)")};
}

void SyncModule::seed(BackendContext &context)
{
    context.db.execute(QStringLiteral("INSERT OR IGNORE INTO ninja_config VALUES (1, ?)"),
                       {QString::fromUtf8(QJsonDocument(kNinjaTuning).toJson(QJsonDocument::Compact))});
    const QString week = weekId(context.clock.now().toUTC().date());
    for (int level = 0; level < kCategories.size(); ++level)
        context.db.execute(QStringLiteral("INSERT OR IGNORE INTO weekly_quizzes VALUES (?, ?, ?)"),
                           {week, kCategories.at(level),
                            QString::fromUtf8(QJsonDocument(quizQuestions(kCategories.at(level), level)).toJson(QJsonDocument::Compact))});
}

void SyncModule::describeSeeds(BackendContext &context)
{
    context.seeds.add(QStringLiteral("tuning"), QStringLiteral("Raduza Dired tuning row"), QStringLiteral("/games/ninja-config"));
    const auto rows = context.db.query(QStringLiteral("SELECT DISTINCT week_id FROM weekly_quizzes ORDER BY week_id DESC LIMIT 1"));
    if (!rows.empty())
        context.seeds.add(QStringLiteral("weekly quiz"), rowText(rows.front(), QStringLiteral("week_id")),
                          kCategories.join(QStringLiteral(", ")));
}

void SyncModule::install(BackendContext &context)
{
    BackendContext *ctx = &context;

    context.router.add(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        return FakeReply::json(200, ctx->snapshotOf(caller->subject));
    });

    context.router.add(QStringLiteral("GET"), QStringLiteral("/games/ninja-config"), [ctx](const BackendRequest &request) {
        const auto caller = ctx->authenticate(request.http);
        if (!caller)
            return caller.error();
        const auto rows = ctx->db.query(QStringLiteral("SELECT tuning FROM ninja_config WHERE id = 1"));
        const QJsonObject tuning = rows.empty() ? kNinjaTuning
                                                : QJsonDocument::fromJson(rowText(rows.front(), QStringLiteral("tuning")).toUtf8()).object();
        return FakeReply::json(200, tuning);
    });

    context.router.add(QStringLiteral("POST"), QStringLiteral("/sync/bulk"), [ctx](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const TokenClaims &caller = call->caller;
        const QJsonObject &body = call->body;
        if (const auto merged = ctx->progress.mergeUpload(caller.subject, body); !merged)
            return validationFailed(merged.error());
        return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
    });

    // The caller's attempt, or the reply that ends the call.
    const auto ownAttempt = [ctx](const BackendRequest &request, const TokenClaims &caller) -> std::expected<SqlRow, FakeReply> {
        const auto rows = ctx->db.query(QStringLiteral("SELECT * FROM quiz_attempts WHERE id = ? AND user_id = ?"),
                                        {request.params.value(QStringLiteral("id")), caller.subject});
        if (rows.empty())
            return std::unexpected(FakeReply::error(404, QStringLiteral("QUIZ_ATTEMPT_NOT_FOUND"), QStringLiteral("No such attempt")));
        if (!isSqlNull(rows.front().value(QStringLiteral("finished_at"))))
            return std::unexpected(attemptFinished());
        return rows.front();
    };

    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/attempt/{id}/answer"), [ctx, ownAttempt](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const TokenClaims &caller = call->caller;
        const QJsonObject &body = call->body;
        const auto question = requiredInteger(body, QStringLiteral("questionIndex"));
        const auto answer = requiredInteger(body, QStringLiteral("answerIndex"));
        for (const auto *field : {&question, &answer})
            if (!*field)
                return validationFailed(field->error());
        const auto attempt = ownAttempt(request, caller);
        if (!attempt)
            return attempt.error();
        if (*question < 0 || *question >= rowInt(*attempt, QStringLiteral("total_questions")) || *answer < 0 || *answer > 3)
            return validationFailed(QStringLiteral("questionIndex or answerIndex is out of range"));
        QJsonObject answers = QJsonDocument::fromJson(rowText(*attempt, QStringLiteral("answers")).toUtf8()).object();
        answers.insert(QString::number(*question), *answer);
        ctx->db.execute(QStringLiteral("UPDATE quiz_attempts SET answers = ? WHERE id = ?"),
                        {QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact)),
                         rowText(*attempt, QStringLiteral("id"))});
        return FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
    });

    context.router.add(QStringLiteral("POST"), QStringLiteral("/quiz/attempt/{id}/finish"), [ctx, ownAttempt](const BackendRequest &request) {
        const auto call = ctx->authenticateWithBody(request.http);
        if (!call)
            return call.error();
        const TokenClaims &caller = call->caller;
        const QJsonObject &body = call->body;
        const auto seconds = requiredInteger(body, QStringLiteral("timeTakenSeconds"));
        if (!seconds || *seconds < 0)
            return validationFailed(seconds ? QStringLiteral("timeTakenSeconds must not be negative") : seconds.error());
        const auto attempt = ownAttempt(request, caller);
        if (!attempt)
            return attempt.error();
        const QString id = rowText(*attempt, QStringLiteral("id"));
        const QString week = rowText(*attempt, QStringLiteral("week_id"));
        const QString category = rowText(*attempt, QStringLiteral("category"));
        const auto quiz = ctx->db.query(QStringLiteral("SELECT questions FROM weekly_quizzes WHERE week_id = ? AND category = ?"),
                                        {week, category});
        const QJsonArray questions =
            quiz.empty() ? QJsonArray() : QJsonDocument::fromJson(rowText(quiz.front(), QStringLiteral("questions")).toUtf8()).array();
        const QJsonObject answers = QJsonDocument::fromJson(rowText(*attempt, QStringLiteral("answers")).toUtf8()).object();
        qint64 correct = 0;
        QJsonArray revealed;
        for (qsizetype i = 0; i < questions.size(); ++i) {
            const int right = questions.at(i).toObject().value(QStringLiteral("correctIndex")).toInt();
            revealed.append(right);
            if (answers.value(QString::number(i)).toInteger(-1) == right)
                ++correct;
        }
        const qint64 base = correct * 100;
        const qint64 bonus = correct > 0 ? std::max<qint64>(0, 300 - *seconds) : 0;
        ctx->db.execute(QStringLiteral("UPDATE quiz_attempts SET finished_at = ?, correct_answers = ?, total_questions = ?, "
                                       "base_score = ?, speed_bonus = ?, total_score = ?, time_taken_seconds = ? WHERE id = ?"),
                        {ctx->clock.now().toSecsSinceEpoch(), correct, qint64(questions.size()), base, bonus, base + bonus, *seconds, id});
        const auto better = ctx->db.query(QStringLiteral("SELECT count(*) AS n FROM quiz_attempts WHERE week_id = ? AND category = ? "
                                                         "AND finished_at IS NOT NULL AND total_score > ?"),
                                          {week, category, base + bonus});
        return FakeReply::json(200, QJsonObject{{QStringLiteral("totalScore"), base + bonus},
                                                {QStringLiteral("rank"), rowInt(better.front(), QStringLiteral("n")) + 1},
                                                {QStringLiteral("correctAnswers"), correct},
                                                {QStringLiteral("baseScore"), base},
                                                {QStringLiteral("speedBonus"), bonus},
                                                {QStringLiteral("revealedCorrect"), revealed}});
    });
}
