/*
 * Drives HomeDataState: construction and refresh set loading and start a guarded load, which
 * awaits the use case and ends in data or a wrapped error.
 */
#include "app/features/home/presentation/controllers/home_controller.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/exception_wrapper.h"

HomeController::HomeController(std::shared_ptr<FetchHomeDataUseCase> fetch)
    : Notifier(HomeDataState::loading()), fetch_(std::move(fetch))
{
    spawnGuarded(load());
}

void HomeController::refresh()
{
    setState(HomeDataState::loading());
    spawnGuarded(load());
}

QCoro::Task<void> HomeController::load()
{
    // Taken before the await; if the controller is gone by the time the fetch ends, the result is
    // dropped rather than set.
    const LivenessToken alive = aliveToken();
    std::optional<HomeDataState> next;
    try {
        QCoro::Task<QList<HomeData>> task = (*fetch_)();
        QList<HomeData> list = co_await std::move(task);
        next = HomeDataState::data(std::move(list));
    } catch (...) {
        next = HomeDataState::error(failureFromException(std::current_exception(), QStringLiteral("HomeController")));
    }
    if (alive)
        setState(*next);
}
