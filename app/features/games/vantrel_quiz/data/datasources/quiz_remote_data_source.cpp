#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"

#include <QUrl>

namespace {

QString errorText(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppException *>(&error))
        return app->toString();
    return QString::fromUtf8(error.what());
}

} // namespace

QuizRemoteDataSource::QuizRemoteDataSource(std::shared_ptr<APIClient> client) : client_(std::move(client)) {}

QString QuizRemoteDataSource::attemptPath(const QString &attemptId, const QString &action)
{
    // Every reserved character is encoded, so an id such as "a/../b" stays one segment.
    return QStringLiteral("/quiz/attempt/") + QString::fromLatin1(QUrl::toPercentEncoding(attemptId)) +
           QLatin1Char('/') + action;
}

QCoro::Task<void> QuizRemoteDataSource::sendAnswer(QString attemptId, int questionIndex, int answerIndex)
{
    const QJsonObject body{{QStringLiteral("questionIndex"), questionIndex}, {QStringLiteral("answerIndex"), answerIndex}};
    auto request = client_->post(attemptPath(attemptId, QStringLiteral("answer")), body);
    co_await std::move(request);
}

QCoro::Task<void> QuizRemoteDataSource::submitAnswer(QString attemptId, int questionIndex, int answerIndex)
{
    try {
        auto send = sendAnswer(std::move(attemptId), questionIndex, answerIndex);
        co_await std::move(send);
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizRemoteDataSource.submitAnswer failed: ") + errorText(e));
    }
}

QCoro::Task<QuizFinishResponse> QuizRemoteDataSource::finishQuiz(QString attemptId, int timeTakenSeconds)
{
    try {
        const QJsonObject body{{QStringLiteral("timeTakenSeconds"), timeTakenSeconds}};
        auto request = client_->post(attemptPath(attemptId, QStringLiteral("finish")), body);
        const QJsonValue reply = co_await std::move(request);
        if (!reply.isObject())
            throw FormatException(QStringLiteral("QuizFinishResponse: the reply is not a JSON object"));
        co_return QuizFinishResponse::fromJson(reply.toObject());
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizRemoteDataSource.finishQuiz failed: ") + errorText(e));
        throw;
    }
}
