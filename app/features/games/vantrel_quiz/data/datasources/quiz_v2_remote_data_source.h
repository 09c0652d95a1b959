#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"

#include <qcoro/qcorotask.h>

#include <memory>

class APIClient;

// The five competition calls under "/quiz/v2", through the authenticated client. Each yields the converted
// model; every failure (the client's, or a reply that cannot be read) passes through unchanged.
class QuizV2RemoteDataSource {
public:
    explicit QuizV2RemoteDataSource(std::shared_ptr<APIClient> client);
    virtual ~QuizV2RemoteDataSource() = default;

    virtual QCoro::Task<QList<QuizV2CatalogItem>> getCatalog();
    virtual QCoro::Task<QuizV2StartResponse> startQuiz(QString quizId);
    virtual QCoro::Task<void> submitAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex);
    // The key travels in the header "X-Idempotency-Key", so a repeated finish of one attempt is recognised.
    virtual QCoro::Task<QuizV2FinishResponse> finishQuiz(qint64 attemptId, QString finishKey);
    virtual QCoro::Task<QuizV2LeaderboardResponse> getLeaderboard(QString category, QString quizId);

    // "/quiz/v2/<id>/<action>": the competition id is one percent-encoded path segment, whatever it holds.
    static QString quizPath(const QString &quizId, const QString &action);
    static QString attemptPath(qint64 attemptId, const QString &action);

private:
    std::shared_ptr<APIClient> client_;
};
