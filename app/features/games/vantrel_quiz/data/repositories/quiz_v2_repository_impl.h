/*
 * Declares the competition repository, which forwards each QuizV2Repository call to one shared
 * QuizV2RemoteDataSource and returns its outcome as a Result.
 */
#pragma once

#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_remote_data_source.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_v2_repository.h"

#include <memory>

// Runs each remote call inside exceptionWrapper under its "quizV2.<operation>" label.
class QuizV2RepositoryImpl final : public QuizV2Repository {
public:
    explicit QuizV2RepositoryImpl(std::shared_ptr<QuizV2RemoteDataSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<Result<QList<QuizV2CatalogItem>>> getCatalog() override;
    QCoro::Task<Result<QuizV2StartResponse>> startQuiz(QString quizId) override;
    QCoro::Task<VoidResult> submitAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex) override;
    QCoro::Task<Result<QuizV2FinishResponse>> finishQuiz(qint64 attemptId, QString finishKey) override;
    QCoro::Task<Result<QuizV2LeaderboardResponse>> getLeaderboard(QString category, QString quizId) override;

private:
    // Shared with the lambdas that each call builds, so the source stays alive while a call is
    // still running.
    std::shared_ptr<QuizV2RemoteDataSource> remote_;
};
