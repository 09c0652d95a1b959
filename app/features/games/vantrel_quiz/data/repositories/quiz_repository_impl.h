#pragma once

#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_repository.h"

#include <QHash>

#include <memory>

// Forwards every call to the remote data source. A finish is sent once per attempt: the quiz's own end and the
// offline replay of a sync may both finish an attempt that has just ended (the replay runs during the results
// pause), and the second caller then gets the first one's reply instead of the backend's "already finished".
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
    QCoro::Task<QuizFinishResponse> finishQuiz(QString attemptId, int timeTakenSeconds) override;

    struct Finish;
    using Finishes = QHash<QString, std::shared_ptr<Finish>>;

private:
    std::shared_ptr<QuizRemoteDataSource> remote_;
    // The finishes of this run by attempt id: running, or answered.
    std::shared_ptr<Finishes> finishes_ = std::make_shared<Finishes>();
};
