/*
 * Joins concurrent requests for the online players into one. Callers queue their callbacks, the
 * first one starts the request, and every queued callback receives the same result.
 */
#include "app/features/global_players/presentation/controllers/online_players_fetch.h"

#include "app/core/utils/guarded_zone.h"
#include "app/features/global_players/domain/repositories/global_players_repository.h"

void OnlinePlayersFetch::fetch(Done done)
{
    // An empty queue means no request is in flight, so this caller starts one; later callers only
    // join the queue.
    const bool start = waiters_->empty();
    waiters_->push_back(std::move(done));
    if (!start)
        return;
    // Copies of the shared pointers keep the repository and the queue alive inside the coroutine,
    // without reaching through this.
    std::shared_ptr<GlobalPlayersRepository> repository = repository_;
    std::shared_ptr<std::vector<Done>> waiters = waiters_;
    spawnGuarded([repository, waiters]() -> QCoro::Task<void> {
        QCoro::Task<Result<QList<GlobalPlayer>>> request = repository->getOnlinePlayers();
        const Result<QList<GlobalPlayer>> result = co_await std::move(request);
        // Taken before the calls: a waiter may start the next fetch.
        std::vector<Done> answered;
        answered.swap(*waiters);
        for (const Done &waiter : answered)
            waiter(result);
    });
}
