/*
 * Makes finishing an attempt happen once per attempt id within a run. The repository hands its
 * remote source and its shared map of finishes to a free coroutine. Each map entry holds a
 * completion signal and, after success, the reply, which any later or concurrent caller for that
 * id reuses.
 */
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"

#include "app/core/sync/cycle_completion.h"

// One finish request: `done` completes whether the request succeeded or failed, while `reply` is
// set only on success.
struct QuizRepositoryImpl::Finish {
    std::shared_ptr<CycleCompletion> done = std::make_shared<CycleCompletion>();
    std::optional<QuizFinishResponse> reply;
};

namespace {

// A free coroutine over shared state, so a finish in flight outlives the repository safely.
QCoro::Task<QuizFinishResponse> quizRepositoryFinish(std::shared_ptr<QuizRemoteDataSource> remote,
                                                     std::shared_ptr<QuizRepositoryImpl::Finishes> finishes, QString attemptId,
                                                     int timeTakenSeconds)
{
    // A caller that finds an entry waits for that request to end, e.g. the sync replay arriving
    // while the quiz's own finish is still in flight.
    if (const std::shared_ptr<QuizRepositoryImpl::Finish> earlier = finishes->value(attemptId)) {
        const std::shared_ptr<CycleCompletion> done = earlier->done;
        auto wait = done->wait();
        co_await std::move(wait);
        if (earlier->reply)
            co_return *earlier->reply;
        // The earlier finish failed: this one asks the backend itself.
    }
    const auto mine = std::make_shared<QuizRepositoryImpl::Finish>();
    // Registering before the await lets a caller arriving meanwhile wait on this request instead
    // of sending its own.
    finishes->insert(attemptId, mine);
    try {
        auto request = remote->finishQuiz(attemptId, timeTakenSeconds);
        mine->reply = co_await std::move(request);
    } catch (...) {
        // Only the entry this call made is removed, so a newer finish for the same id stays;
        // removing it lets the next call try the backend again.
        if (finishes->value(attemptId) == mine)
            finishes->remove(attemptId);
        // Completing before rethrowing wakes the waiters, which then find no reply and send their
        // own request.
        mine->done->complete();
        throw;
    }
    mine->done->complete();
    co_return *mine->reply;
}

} // namespace

QCoro::Task<QuizFinishResponse> QuizRepositoryImpl::finishQuiz(QString attemptId, int timeTakenSeconds)
{
    return quizRepositoryFinish(remote_, finishes_, std::move(attemptId), timeTakenSeconds);
}
