#pragma once

#include "app/core/sync/quiz_replay_client.h"

#include <qcoro/qcorotask.h>

// The weekly quiz's backend operations as the controller, the history and the offline replay use them.
class QuizRepository : public QuizReplayClient {
public:
    // Never fails: a failure is logged and absorbed.
    virtual QCoro::Task<void> submitAnswer(QString attemptId, int questionIndex, int answerIndex) = 0;
};
