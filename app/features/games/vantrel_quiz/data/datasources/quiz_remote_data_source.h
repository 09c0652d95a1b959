#pragma once

#include "app/core/api/api_client.h"
#include "app/core/sync/quiz_finish_response.h"

#include <qcoro/qcorotask.h>

#include <memory>

// The weekly quiz's REST calls, through the authenticated client.
class QuizRemoteDataSource {
public:
    explicit QuizRemoteDataSource(std::shared_ptr<APIClient> client);
    virtual ~QuizRemoteDataSource() = default;

    // Sends one answer; a failure is logged and absorbed, so the caller never sees it.
    virtual QCoro::Task<void> submitAnswer(QString attemptId, int questionIndex, int answerIndex);
    // The same send, but its failure (the REST client's error) reaches the caller unlogged: the offline
    // replay must know whether the answer arrived.
    virtual QCoro::Task<void> sendAnswer(QString attemptId, int questionIndex, int answerIndex);
    // Finishes the attempt and yields the scored result; a failure is logged and passed on unchanged.
    virtual QCoro::Task<QuizFinishResponse> finishQuiz(QString attemptId, int timeTakenSeconds);

    // "/quiz/attempt/<id>/<action>", the id as one percent-encoded path segment.
    static QString attemptPath(const QString &attemptId, const QString &action);

private:
    std::shared_ptr<APIClient> client_;
};
