#pragma once

#include "app/core/utils/failure.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"

#include <qcoro/qcorotask.h>

// The competition calls as values: each yields its model or the Failure, and never throws.
class QuizV2Repository {
public:
    virtual ~QuizV2Repository() = default;
    virtual QCoro::Task<Result<QList<QuizV2CatalogItem>>> getCatalog() = 0;
    virtual QCoro::Task<Result<QuizV2StartResponse>> startQuiz(QString quizId) = 0;
    virtual QCoro::Task<VoidResult> submitAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex) = 0;
    virtual QCoro::Task<Result<QuizV2FinishResponse>> finishQuiz(qint64 attemptId, QString finishKey) = 0;
    virtual QCoro::Task<Result<QuizV2LeaderboardResponse>> getLeaderboard(QString category, QString quizId) = 0;
};
