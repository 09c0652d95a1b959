/*
 * Replays weekly quizzes finished offline against the backend, one attempt at a time. For each
 * attempt, `run` finds the backend attempt id stored under the prefix plus the week id and lets
 * `replay` send every answered question and then the finish. A done attempt is marked synced in a
 * transaction checked against the noted session epoch, and only then is its stored id removed. The
 * stale check runs before each answer, before the finish and after each replay, so a session
 * change stops all further sends and writes.
 */
#include "app/core/sync/offline_quiz_replay.h"

#include "app/core/db/app_database.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/db/db_session.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/session/session_epoch.h"
#include "app/core/sync/epoch_checked_transaction.h"
#include "app/core/utils/app_logger.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/quiz_attempts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

// The transport reply's status wins over the API error's; a status of zero or below counts as
// absent, so a failure with no reply yields none.
std::optional<int> httpStatus(const HttpClientException &error)
{
    if (error.response() && error.response()->statusCode > 0)
        return error.response()->statusCode;
    if (error.apiError() && error.apiError()->statusCode > 0)
        return error.apiError()->statusCode;
    return std::nullopt;
}

// The stored answers: one option index per question, -1 for none.
std::vector<int> parseAnswers(const std::optional<QString> &stored)
{
    // Missing or empty text reads as "[]", giving no answers. Each element must be a whole number
    // from -1 to 1000000; for example, [2, -1, 0.5] fails on 0.5.
    const QString text = stored && !stored->isEmpty() ? *stored : QStringLiteral("[]");
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        throw FormatException(QStringLiteral("the stored answers are not a JSON array"));
    std::vector<int> answers;
    for (const QJsonValue &value : document.array()) {
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::trunc(number) != number || number < -1 || number > 1000000)
            throw FormatException(QStringLiteral("a stored answer is not an option index"));
        answers.push_back(static_cast<int>(number));
    }
    return answers;
}

} // namespace

OfflineQuizReplay::OfflineQuizReplay(AppDatabase &db, QuizReplayClient &quizzes, PreferencesStore *preferences,
                                     std::shared_ptr<SessionEpoch> epoch, std::optional<qint64> noted, StaleCheck isStale)
    : db_(db), quizzes_(quizzes), preferences_(preferences), epoch_(std::move(epoch)), noted_(noted),
      isStale_(std::move(isStale))
{
}

QCoro::Task<OfflineQuizReplay::Result> OfflineQuizReplay::run(std::vector<QuizAttempt> attempts)
{
    for (const QuizAttempt &attempt : attempts) {
        const QString key = kAttemptIdKeyPrefix + attempt.weekId;
        // Without a preferences store, every attempt is skipped as having no id.
        const std::optional<QString> attemptId = preferences_ ? preferences_->getString(key) : std::nullopt;
        if (!attemptId) {
            AppLogger::w(QStringLiteral("Offline quiz ") + attempt.weekId +
                         QStringLiteral(": the backend attempt id is missing from the preferences; it stays pending."));
            continue;
        }
        auto replayed = replay(attempt, *attemptId);
        const AttemptEnd end = co_await std::move(replayed);
        if (end == AttemptEnd::stale)
            co_return Result::stale;
        // Checked even after a failed replay, so a session that changed meanwhile ends the run
        // before the next attempt is tried.
        auto staleCheck = isStale_();
        if (co_await std::move(staleCheck))
            co_return Result::stale;
        // A not-done attempt keeps its row pending and its id, so a later cycle replays it from
        // the first answer again.
        if (end != AttemptEnd::done)
            continue;
        auto mark = markSynced(attempt.id);
        // False means the epoch moved and the update was rolled back; the id is kept.
        if (!co_await std::move(mark))
            co_return Result::stale;
        // Reached only after an id was found, so the preferences store exists here. A failed
        // removal fails the cycle, but the row stays synced.
        if (!preferences_->remove(key))
            throw CloudException(QStringLiteral("the quiz attempt id of ") + attempt.weekId + QStringLiteral(" could not be removed"));
    }
    co_return Result::completed;
}

QCoro::Task<OfflineQuizReplay::AttemptEnd> OfflineQuizReplay::replay(const QuizAttempt &attempt, const QString &attemptId)
{
    std::optional<QString> failure;
    bool alreadyClosed = false;
    try {
        AppLogger::d(QStringLiteral("Manually syncing offline quiz ") + attempt.weekId + QStringLiteral(" with backend ID ") + attemptId);
        const std::vector<int> answers = parseAnswers(attempt.answersJson);
        // The loop index is the question position sent to the server. Skipped questions (-1) still
        // get a stale check.
        for (int i = 0; i < static_cast<int>(answers.size()); ++i) {
            auto staleCheck = isStale_();
            if (co_await std::move(staleCheck))
                co_return AttemptEnd::stale;
            if (answers[i] == -1)
                continue;
            try {
                auto send = quizzes_.sendAnswer(attemptId, i, answers[i]);
                co_await std::move(send);
            } catch (const HttpClientException &e) {
                const std::optional<int> status = httpStatus(e);
                // Refused by the server (4xx): resending cannot help, so it counts as delivered. Anything else
                // (no reply, time-out, 5xx) did not arrive: the attempt stays pending and gets no finish.
                if (!status || *status < 400 || *status >= 500)
                    throw;
                AppLogger::w(QStringLiteral("QuizRemoteDataSource.submitAnswer failed: ") + e.toString());
            }
        }
        auto staleCheck = isStale_();
        if (co_await std::move(staleCheck))
            co_return AttemptEnd::stale;
        // A missing time is sent as 0. Clamping to 0..1e9 keeps the value within int range.
        const int seconds = static_cast<int>(std::clamp<qint64>(attempt.timeTakenSeconds.value_or(0), 0, 1000000000));
        auto finish = quizzes_.finishQuiz(attemptId, seconds);
        co_await std::move(finish);
        co_return AttemptEnd::done;
    } catch (const HttpClientException &e) {
        failure = e.toString();
        // Only the status tells that the server already closed the attempt, never the message text.
        alreadyClosed = httpStatus(e) == 409;
    } catch (const std::exception &e) {
        failure = exceptionText(e);
    }
    // Each catch branch sets `failure`, and this line is reached only through a catch.
    AppLogger::w(QStringLiteral("Failed to manually sync offline quiz ") + attempt.weekId + QStringLiteral(": ") + *failure);
    co_return alreadyClosed ? AttemptEnd::done : AttemptEnd::notDone;
}

QCoro::Task<bool> OfflineQuizReplay::markSynced(qint64 rowId)
{
    const QuizAttempts *table = &db_.quizAttempts();
    // With no noted epoch the update always commits; otherwise it is rolled back once the epoch
    // differs from `noted_`.
    return epochCheckedTransaction(db_, epoch_, noted_, [table, rowId](DbSession &s) {
        s.update(*table, {{QStringLiteral("sync_status"), QStringLiteral("synced")}}, QStringLiteral("\"id\" = ?"), {rowId});
    });
}
