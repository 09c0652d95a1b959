/*
 * Builds the paths for the "/quiz/v2" endpoints, awaits the client's reply and hands it to the
 * matching QuizV2Dto reader. Nothing is caught here, so client errors and reader exceptions reach
 * the awaiting caller. Competition ids are percent-encoded, while attempt ids are integers printed
 * in decimal and need no encoding.
 */
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"

#include "app/core/api/api_client.h"
#include "app/features/games/vantrel_quiz/data/models/quiz_v2_dto.h"

#include <QJsonObject>
#include <QUrl>

QuizV2RemoteDataSource::QuizV2RemoteDataSource(std::shared_ptr<APIClient> client) : client_(std::move(client)) {}

QString QuizV2RemoteDataSource::quizPath(const QString &quizId, const QString &action)
{
    // Every reserved character is encoded: the id "a/b" with action "start" becomes
    // "/quiz/v2/a%2Fb/start".
    return QStringLiteral("/quiz/v2/") + QString::fromLatin1(QUrl::toPercentEncoding(quizId)) + QLatin1Char('/') + action;
}

QString QuizV2RemoteDataSource::attemptPath(qint64 attemptId, const QString &action)
{
    // Attempt 7 with action "finish" gives "/quiz/v2/attempt/7/finish".
    return QStringLiteral("/quiz/v2/attempt/") + QString::number(attemptId) + QLatin1Char('/') + action;
}

QCoro::Task<QList<QuizV2CatalogItem>> QuizV2RemoteDataSource::getCatalog()
{
    auto request = client_->get(QStringLiteral("/quiz/v2/catalog"));
    const QJsonValue reply = co_await std::move(request);
    co_return QuizV2Dto::readCatalog(reply);
}

QCoro::Task<QuizV2StartResponse> QuizV2RemoteDataSource::startQuiz(QString quizId)
{
    // The start request carries an empty JSON object as its body; the competition is named only in
    // the path.
    auto request = client_->post(quizPath(quizId, QStringLiteral("start")), QJsonObject{});
    const QJsonValue reply = co_await std::move(request);
    co_return QuizV2Dto::readStart(reply);
}

QCoro::Task<void> QuizV2RemoteDataSource::submitAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex)
{
    const QJsonObject body{{QStringLiteral("questionIndex"), questionIndex}, {QStringLiteral("answerIndex"), answerIndex}};
    auto request = client_->post(attemptPath(attemptId, QStringLiteral("answer")), body);
    // The reply value is discarded; only whether the post succeeds or throws matters.
    co_await std::move(request);
}

QCoro::Task<QuizV2FinishResponse> QuizV2RemoteDataSource::finishQuiz(qint64 attemptId, QString finishKey)
{
    RequestOptions options;
    options.headers.append({QStringLiteral("X-Idempotency-Key"), finishKey});
    auto request = client_->post(attemptPath(attemptId, QStringLiteral("finish")), QJsonObject{}, options);
    const QJsonValue reply = co_await std::move(request);
    co_return QuizV2Dto::readFinish(reply);
}

QCoro::Task<QuizV2LeaderboardResponse> QuizV2RemoteDataSource::getLeaderboard(QString category, QString quizId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("category"), category);
    // The category travels as the query item "category", while the competition id sits in the
    // path.
    auto request = client_->get(quizPath(quizId, QStringLiteral("leaderboard")), query);
    const QJsonValue reply = co_await std::move(request);
    co_return QuizV2Dto::readLeaderboard(reply);
}
