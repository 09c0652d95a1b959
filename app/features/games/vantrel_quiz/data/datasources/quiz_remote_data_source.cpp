/*
 * Wraps the weekly quiz's REST endpoints. Each coroutine builds a path or query, awaits the
 * client's reply and converts it with the response type's fromJson. Per-attempt paths come from
 * attemptPath, and both leaderboard reads share one endpoint and one query builder, keeping
 * different parts of the reply. Failure handling differs by method: submitAnswer and
 * getCurrentUserRank absorb errors, sendAnswer passes them on unlogged, and the others log and
 * then rethrow.
 */
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace {

// Both leaderboard calls send the same two query items, so the week and category are encoded one
// way; the category goes as its ageCategoryName text.
QUrlQuery quizRemoteBoardQuery(const QString &weekId, AgeCategory category)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("weekId"), weekId);
    query.addQueryItem(QStringLiteral("category"), ageCategoryName(category));
    return query;
}

} // namespace

QuizRemoteDataSource::QuizRemoteDataSource(std::shared_ptr<APIClient> client) : client_(std::move(client)) {}

QString QuizRemoteDataSource::attemptPath(const QString &attemptId, const QString &action)
{
    // Every reserved character is encoded, so an id such as "a/../b" stays one segment.
    return QStringLiteral("/quiz/attempt/") + QString::fromLatin1(QUrl::toPercentEncoding(attemptId)) +
           QLatin1Char('/') + action;
}

// There is no try block, so any failure of the post leaves the coroutine and reaches whoever
// awaits it; submitAnswer relies on this to catch it.
QCoro::Task<void> QuizRemoteDataSource::sendAnswer(QString attemptId, int questionIndex, int answerIndex)
{
    const QJsonObject body{{QStringLiteral("questionIndex"), questionIndex}, {QStringLiteral("answerIndex"), answerIndex}};
    auto request = client_->post(attemptPath(attemptId, QStringLiteral("answer")), body);
    co_await std::move(request);
}

QCoro::Task<void> QuizRemoteDataSource::submitAnswer(QString attemptId, int questionIndex, int answerIndex)
{
    // The send is awaited inside the try so that its failure surfaces here; it is logged at
    // warning level and the task then completes normally.
    try {
        auto send = sendAnswer(std::move(attemptId), questionIndex, answerIndex);
        co_await std::move(send);
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizRemoteDataSource.submitAnswer failed: ") + exceptionText(e));
    }
}

QCoro::Task<QuizFinishResponse> QuizRemoteDataSource::finishQuiz(QString attemptId, int timeTakenSeconds)
{
    try {
        const QJsonObject body{{QStringLiteral("timeTakenSeconds"), timeTakenSeconds}};
        auto request = client_->post(attemptPath(attemptId, QStringLiteral("finish")), body);
        const QJsonValue reply = co_await std::move(request);
        co_return QuizFinishResponse::fromJson(json_fields::replyObject(reply, QStringLiteral("QuizFinishResponse")));
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizRemoteDataSource.finishQuiz failed: ") + exceptionText(e));
        // A bare throw rethrows the same exception object, so the caller sees the original type
        // and message after the log line.
        throw;
    }
}

QString QuizRemoteDataSource::attemptIdText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers within ±2^53, where every integer is exact in a double, print without a
        // fraction: 12.0 gives "12". Other numbers keep up to 17 significant digits, so 1.5 gives
        // "1.5".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    // A boolean is kept as the text "true" or "false" rather than rejected.
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Only missing, null, array and object values reach this line.
    throw JsonTypeException(QStringLiteral("QuizStartResponse: \"attemptId\" is missing or not a text or number"));
}

QCoro::Task<QuizStatusResponse> QuizRemoteDataSource::getStatus()
{
    try {
        auto request = client_->get(QStringLiteral("/quiz/status"));
        const QJsonValue reply = co_await std::move(request);
        co_return QuizStatusResponse::fromJson(json_fields::replyObject(reply, QStringLiteral("QuizStatusResponse")));
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("QuizRemoteDataSource.getStatus failed: ") + exceptionText(e));
        throw;
    }
}

QCoro::Task<QuizStartResponse> QuizRemoteDataSource::startQuiz(AgeCategory category)
{
    try {
        const QJsonObject body{{QStringLiteral("category"), ageCategoryName(category)}};
        auto request = client_->post(QStringLiteral("/quiz/start"), body);
        const QJsonValue reply = co_await std::move(request);
        QJsonObject json = json_fields::replyObject(reply, QStringLiteral("QuizStartResponse"));
        // The id is replaced in place by its text before fromJson runs, so a numeric id reaches
        // the model as a decimal string. A missing or unusable id throws here, and the start
        // fails.
        json.insert(QStringLiteral("attemptId"), attemptIdText(json.value(QStringLiteral("attemptId"))));
        co_return QuizStartResponse::fromJson(json);
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizRemoteDataSource.startQuiz failed: ") + exceptionText(e));
        throw;
    }
}

QCoro::Task<QList<vantrel_quiz::LeaderboardEntry>> QuizRemoteDataSource::getLeaderboard(QString weekId,
                                                                                       AgeCategory category)
{
    try {
        auto request = client_->get(QStringLiteral("/quiz/leaderboard"), quizRemoteBoardQuery(weekId, category));
        const QJsonValue reply = co_await std::move(request);
        const QJsonObject json = json_fields::replyObject(reply, QStringLiteral("Leaderboard"));
        QList<vantrel_quiz::LeaderboardEntry> entries;
        // An absent "topPlayers" gives an empty list, but each present item goes through
        // replyObject, and a failure on any one item ends the whole call.
        const QJsonArray top = json_fields::optionalArray(json, QStringLiteral("topPlayers")).value_or(QJsonArray());
        for (const QJsonValue &item : top)
            entries << vantrel_quiz::LeaderboardEntry::fromJson(json_fields::replyObject(item, QStringLiteral("LeaderboardEntry")));
        co_return entries;
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("QuizRemoteDataSource.getLeaderboard failed: ") + exceptionText(e));
        throw;
    }
}

QCoro::Task<std::optional<vantrel_quiz::LeaderboardEntry>>
QuizRemoteDataSource::getCurrentUserRank(QString weekId, AgeCategory category)
{
    try {
        auto request = client_->get(QStringLiteral("/quiz/leaderboard"), quizRemoteBoardQuery(weekId, category));
        const QJsonValue reply = co_await std::move(request);
        const QJsonObject json = json_fields::replyObject(reply, QStringLiteral("Leaderboard"));
        // A "pending" status wins over any "currentUser" the reply may also hold.
        if (json.value(QStringLiteral("status")).toString() == QStringLiteral("pending"))
            co_return std::nullopt;
        const auto current = json_fields::optionalObject(json, QStringLiteral("currentUser"));
        if (!current)
            co_return std::nullopt;
        co_return vantrel_quiz::LeaderboardEntry::fromJson(*current);
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizRemoteDataSource.getCurrentUserRank failed: ") + exceptionText(e));
        // Unlike getLeaderboard, a failure here becomes an empty result, so the caller cannot tell
        // a failed request from an absent row.
        co_return std::nullopt;
    }
}
