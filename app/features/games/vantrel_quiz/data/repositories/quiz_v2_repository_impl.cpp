/*
 * Adapts the remote competition source to the QuizV2Repository interface. Each method builds a
 * lambda that makes one remote call and hands it to exceptionWrapper with its operation label. The
 * method returns the wrapper's task as its Result. Every lambda holds its own copies of the source
 * pointer and the arguments, so nothing it uses belongs to the caller's stack.
 */
#include "app/features/games/vantrel_quiz/data/repositories/quiz_v2_repository_impl.h"

#include "app/core/utils/exception_wrapper.h"

// The data source is captured by value, so it lives until each call is done.

QCoro::Task<Result<QList<QuizV2CatalogItem>>> QuizV2RepositoryImpl::getCatalog()
{
    return exceptionWrapper([remote = remote_]() { return remote->getCatalog(); }, QStringLiteral("quizV2.getCatalog"));
}

QCoro::Task<Result<QuizV2StartResponse>> QuizV2RepositoryImpl::startQuiz(QString quizId)
{
    // The quiz id is copied into the lambda because the parameter ends when this method returns
    // the task.
    return exceptionWrapper([remote = remote_, quizId]() { return remote->startQuiz(quizId); }, QStringLiteral("quizV2.startQuiz"));
}

QCoro::Task<VoidResult> QuizV2RepositoryImpl::submitAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex)
{
    // The three 64-bit indexes are captured by value and passed on unchanged.
    return exceptionWrapper([remote = remote_, attemptId, questionIndex, answerIndex]() {
        return remote->submitAnswer(attemptId, questionIndex, answerIndex);
    }, QStringLiteral("quizV2.submitAnswer"));
}

QCoro::Task<Result<QuizV2FinishResponse>> QuizV2RepositoryImpl::finishQuiz(qint64 attemptId, QString finishKey)
{
    return exceptionWrapper([remote = remote_, attemptId, finishKey]() { return remote->finishQuiz(attemptId, finishKey); },
                            QStringLiteral("quizV2.finishQuiz"));
}

QCoro::Task<Result<QuizV2LeaderboardResponse>> QuizV2RepositoryImpl::getLeaderboard(QString category, QString quizId)
{
    return exceptionWrapper([remote = remote_, category, quizId]() { return remote->getLeaderboard(category, quizId); },
                            QStringLiteral("quizV2.getLeaderboard"));
}
