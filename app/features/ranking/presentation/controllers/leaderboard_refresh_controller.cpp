/*
 * Runs a manual refresh of the ranking through the provider container. refresh() first turns away
 * a call while one is running, then throttles against the last successful refresh time held in
 * lastLeaderboardRefreshTimeProvider. Only then does it reload globalLeaderboardProvider and wait
 * for the value to stop loading. The running flag in the notifier state is what the view reads to
 * grey out its button. The refresh time is written only after a reload without error, so a failed
 * refresh never starts the one-minute spacing.
 */
#include "app/features/ranking/presentation/controllers/leaderboard_refresh_controller.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/container_link.h"
#include "app/core/services/app_clock.h"
#include "app/features/ranking/presentation/providers/leaderboard_repository_provider.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace {

using Board = AsyncValue<std::optional<LeaderboardResponse>>;

// Reloads the board (keeping the old one meanwhile) and waits until it is no longer loading; an error once the
// container went meanwhile.
QCoro::Task<Board> reloadAndSettle(ContainerLink link)
{
    // The container is taken before the reload. After the await, only link.read is used, and that
    // only once alive() has been checked.
    ProviderContainer &container = link.container();
    auto promise = std::make_shared<QPromise<void>>();
    auto finished = std::make_shared<bool>(false);
    // The promise is started so that its future stays unfinished until the listener calls
    // finish().
    promise->start();
    QFuture<void> settled = promise->future();
    // The listener is in place before reload() runs, so a settle that happens during the reload is
    // still seen. `finished` keeps finish() from being called a second time when later values
    // arrive.
    Subscription subscription = container.listen<Board>(globalLeaderboardProvider, [promise, finished](const Board &value) {
        if (value.isLoading() || *finished)
            return;
        *finished = true;
        promise->finish();
    });
    container.reload(globalLeaderboardProvider);
    // A reload that settled straight away returns its value without awaiting the future.
    if (!container.read(globalLeaderboardProvider).isLoading())
        co_return container.read(globalLeaderboardProvider);
    co_await settled;
    subscription.cancel();
    if (!link.alive())
        co_return Board::error(QStringLiteral("the ranking was closed"));
    co_return link.read(globalLeaderboardProvider);
}

} // namespace

LeaderboardRefreshController::LeaderboardRefreshController(ContainerLink link, std::shared_ptr<AppClock> clock)
    : link_(std::move(link)), clock_(std::move(clock))
{
}

QString LeaderboardRefreshController::waitMessage(int seconds)
{
    return QStringLiteral("Please wait %1 seconds before refreshing again.").arg(seconds);
}

QCoro::Task<LeaderboardRefreshOutcome> LeaderboardRefreshController::refresh()
{
    using Kind = LeaderboardRefreshOutcome::Kind;
    if (state().running)
        co_return LeaderboardRefreshOutcome{Kind::failed, 0};
    const std::optional<std::chrono::milliseconds> last = link_.read(lastLeaderboardRefreshTimeProvider);
    if (last) {
        // Both times come from the clock's elapsed(). Last at 100 s and now at 130 s gives 30
        // elapsed, which is less than 60, so the result is throttled with 30 seconds left.
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(clock_->elapsed() - *last).count();
        if (elapsed < spacingSeconds)
            co_return LeaderboardRefreshOutcome{Kind::throttled, static_cast<int>(spacingSeconds - elapsed)};
    }
    // The token is taken before the await. If the controller is disposed meanwhile, the result is
    // failed and its state is not touched again.
    const LivenessToken alive = aliveToken();
    setState({.running = true});
    QCoro::Task<Board> reload = reloadAndSettle(link_);
    const Board result = co_await std::move(reload);
    if (!alive || !link_.alive())
        co_return LeaderboardRefreshOutcome{Kind::failed, 0};
    setState({.running = false});
    if (result.hasError())
        co_return LeaderboardRefreshOutcome{Kind::failed, 0};
    // Stamped only here, after a reload without error.
    link_.container().setState(lastLeaderboardRefreshTimeProvider, std::optional<std::chrono::milliseconds>(clock_->elapsed()));
    co_return LeaderboardRefreshOutcome{Kind::refreshed, 0};
}

// autoDispose: the controller lives while something holds or watches it, and each one gets its own
// ContainerLink.
const Provider<std::shared_ptr<LeaderboardRefreshController>> leaderboardRefreshControllerProvider(
    QStringLiteral("leaderboardRefreshControllerProvider"),
    [](Ref &ref) { return std::make_shared<LeaderboardRefreshController>(ContainerLink(ref), ref.read(appClockProvider)); },
    ProviderLifetime::autoDispose);
