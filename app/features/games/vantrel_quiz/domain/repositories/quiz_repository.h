#pragma once

#include "app/core/sync/quiz_replay_client.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The weekly quiz's backend operations as the controller, the history and the offline replay use them.
class QuizRepository : public QuizReplayClient {
public:
    virtual QCoro::Task<QuizStatusResponse> getStatus() = 0;
    virtual QCoro::Task<QuizStartResponse> startQuiz(AgeCategory category) = 0;
    // Never fails: a failure is logged and absorbed.
    virtual QCoro::Task<void> submitAnswer(QString attemptId, int questionIndex, int answerIndex) = 0;
    virtual QCoro::Task<QList<vantrel_quiz::LeaderboardEntry>> getLeaderboard(QString weekId, AgeCategory category) = 0;
    // Never fails: none while pending, when absent or on failure.
    virtual QCoro::Task<std::optional<vantrel_quiz::LeaderboardEntry>> getCurrentUserRank(QString weekId,
                                                                                          AgeCategory category) = 0;
};
