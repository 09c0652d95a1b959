#pragma once

#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_repository.h"

#include <memory>

// Forwards every call unchanged to the remote data source.
class QuizRepositoryImpl final : public QuizRepository {
public:
    explicit QuizRepositoryImpl(std::shared_ptr<QuizRemoteDataSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<QuizStatusResponse> getStatus() override { return remote_->getStatus(); }
    QCoro::Task<QuizStartResponse> startQuiz(AgeCategory category) override { return remote_->startQuiz(category); }
    QCoro::Task<QList<vantrel_quiz::LeaderboardEntry>> getLeaderboard(QString weekId, AgeCategory category) override
    {
        return remote_->getLeaderboard(std::move(weekId), category);
    }
    QCoro::Task<std::optional<vantrel_quiz::LeaderboardEntry>> getCurrentUserRank(QString weekId,
                                                                                  AgeCategory category) override
    {
        return remote_->getCurrentUserRank(std::move(weekId), category);
    }
    QCoro::Task<void> submitAnswer(QString attemptId, int questionIndex, int answerIndex) override
    {
        return remote_->submitAnswer(std::move(attemptId), questionIndex, answerIndex);
    }
    QCoro::Task<void> sendAnswer(QString attemptId, int questionIndex, int answerIndex) override
    {
        return remote_->sendAnswer(std::move(attemptId), questionIndex, answerIndex);
    }
    QCoro::Task<QuizFinishResponse> finishQuiz(QString attemptId, int timeTakenSeconds) override
    {
        return remote_->finishQuiz(std::move(attemptId), timeTakenSeconds);
    }

private:
    std::shared_ptr<QuizRemoteDataSource> remote_;
};
