#pragma once

#include "app/core/sync/quiz_finish_response.h"

#include <qcoro/qcorotask.h>

// What the offline replay needs of the weekly quiz backend: send one answer, then finish the attempt.
// The quiz feature's repository provides it.
class QuizReplayClient {
public:
    virtual ~QuizReplayClient() = default;
    // Fails with the REST client's error when the answer did not arrive.
    virtual QCoro::Task<void> sendAnswer(QString attemptId, int questionIndex, int answerIndex) = 0;
    // Fails with the REST client's error unchanged.
    virtual QCoro::Task<QuizFinishResponse> finishQuiz(QString attemptId, int timeTakenSeconds) = 0;
};
