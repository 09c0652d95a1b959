#pragma once

#include "app/core/api/api_client.h"
#include "app/core/sync/quiz_finish_response.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"

#include <qcoro/qcorotask.h>

#include <memory>

// The weekly quiz's REST calls, through the authenticated client.
class QuizRemoteDataSource {
public:
    explicit QuizRemoteDataSource(std::shared_ptr<APIClient> client);
    virtual ~QuizRemoteDataSource() = default;

    // The week's window for this learner; a failure is logged at error level and passed on.
    virtual QCoro::Task<QuizStatusResponse> getStatus();
    // Starts this week's attempt in the category; a numeric attempt id becomes its decimal text. A refusal (409)
    // reaches the caller unchanged.
    virtual QCoro::Task<QuizStartResponse> startQuiz(AgeCategory category);
    // Sends one answer; a failure is logged and absorbed, so the caller never sees it.
    virtual QCoro::Task<void> submitAnswer(QString attemptId, int questionIndex, int answerIndex);
    // The same send, but its failure (the REST client's error) reaches the caller unlogged: the offline
    // replay must know whether the answer arrived.
    virtual QCoro::Task<void> sendAnswer(QString attemptId, int questionIndex, int answerIndex);
    // Finishes the attempt and yields the scored result; a failure is logged and passed on unchanged.
    virtual QCoro::Task<QuizFinishResponse> finishQuiz(QString attemptId, int timeTakenSeconds);

    // The week's top players; the empty list when the reply holds none. A failure is logged and passed on.
    virtual QCoro::Task<QList<vantrel_quiz::LeaderboardEntry>> getLeaderboard(QString weekId, AgeCategory category);
    // The learner's own row; none while the week is being scored ("pending"), when absent, or on any failure.
    virtual QCoro::Task<std::optional<vantrel_quiz::LeaderboardEntry>> getCurrentUserRank(QString weekId,
                                                                                          AgeCategory category);

    // The start reply's "attemptId" as text: a number gives its decimal text (12.0 → "12"); missing, null, a
    // list or an object throw JsonTypeException.
    static QString attemptIdText(const QJsonValue &value);

    // "/quiz/attempt/<id>/<action>", the id as one percent-encoded path segment.
    static QString attemptPath(const QString &attemptId, const QString &action);

private:
    std::shared_ptr<APIClient> client_;
};
