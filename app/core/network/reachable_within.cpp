/*
 * Bounds a reachability check by a time limit, reporting true only when the check answers true
 * before the limit runs out.
 */
#include "app/core/network/reachable_within.h"

#include "app/core/utils/wait_at_most.h"

namespace {

QCoro::Task<void> askReachable(std::shared_ptr<INetworkInfo> network, std::shared_ptr<bool> reachable)
{
    QCoro::Task<bool> check = network->isConnected();
    *reachable = co_await std::move(check);
}

} // namespace

QCoro::Task<bool> reachableWithin(std::shared_ptr<INetworkInfo> network, std::chrono::milliseconds limit,
                                  std::shared_ptr<TimerFactory> timers)
{
    // Shared with the check, which may answer after the time is up.
    auto reachable = std::make_shared<bool>(false);
    // The check writes into a shared flag because waitAtMost reports only whether it finished in
    // time, not what it answered.
    QCoro::Task<void> ask = askReachable(std::move(network), reachable);
    QCoro::Task<bool> waiting = waitAtMost(std::move(ask), limit, std::move(timers));
    const bool inTime = co_await std::move(waiting);
    co_return inTime && *reachable;
}
