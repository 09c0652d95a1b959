#pragma once

#include "app/features/games/vantrel_quiz/data/models/quiz_finish_response.h"

#include <qcoro/qcorotask.h>

// The weekly quiz's backend operations as the controller, the history and the offline replay use them.
class QuizRepository {
public:
    virtual ~QuizRepository() = default;
    // Never fails: a failure is logged and absorbed.
    virtual QCoro::Task<void> submitAnswer(QString attemptId, int questionIndex, int answerIndex) = 0;
    // The same send, failing with the REST client's error when the answer did not arrive.
    virtual QCoro::Task<void> sendAnswer(QString attemptId, int questionIndex, int answerIndex) = 0;
    // Fails with the REST client's error unchanged.
    virtual QCoro::Task<QuizFinishResponse> finishQuiz(QString attemptId, int timeTakenSeconds) = 0;
};
