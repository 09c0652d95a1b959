/*
 * Bridges puzzle progress between the local tables and a notifier state. Each task copies the
 * shared source, recorder and clock into its own frame before awaiting, then checks a liveness
 * token before touching state or asking for a sync. Win saves and unlocks put the value the source
 * returns into the state, and each such change is followed by a sync request.
 */
#include "app/features/games/zuno/presentation/controllers/zuno_progress_controller.h"

#include "app/core/utils/app_logger.h"

#include <exception>

namespace {

int sumOf(const QMap<int, int> &stars)
{
    int total = 0;
    for (int value : stars)
        total += value;
    return total;
}

// Turns any thrown value into log text; exceptions not derived from std::exception become a fixed
// phrase.
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

ZunoProgressController::ZunoProgressController(std::shared_ptr<ZunoProgressLocalSource> source,
                                               std::shared_ptr<PlayRecorder> recorder,
                                               std::shared_ptr<WallClock> clock)
    : source_(std::move(source)), recorder_(std::move(recorder)), clock_(std::move(clock))
{
}

QCoro::Task<void> ZunoProgressController::loadProgress()
{
    const LivenessToken alive = aliveToken();
    const auto source = source_;
    auto load = source->load();
    const ZunoProgressState loaded = co_await std::move(load);
    if (!alive)
        co_return;
    setState(loaded);
}

QCoro::Task<void> ZunoProgressController::saveLevelStars(int levelId, int stars)
{
    const LivenessToken alive = aliveToken();
    // Held by the frame: the write completes even when the controller goes meanwhile.
    const auto source = source_;
    const auto recorder = recorder_;
    const auto clock = clock_;

    // A failed streak record must not cost the win its stars (a damaged played-dates value would otherwise
    // fail every later win).
    std::exception_ptr streakError;
    try {
        auto record = recorder->recordPlay();
        co_await std::move(record);
    } catch (...) {
        streakError = std::current_exception();
    }
    if (streakError)
        AppLogger::e(QStringLiteral("ZunoProgressController: recording the day's play failed"), errorText(streakError));
    // A controller gone meanwhile still stores the win: the write keeps the better stored result anyway.
    const int previous = alive ? state().levelStars.value(levelId, 0) : 0;
    if (stars <= previous)
        co_return;
    auto save = source->saveBestStars(levelId, stars, clock->now());
    const int stored = co_await std::move(save);
    if (!alive)
        co_return;
    QMap<int, int> levelStars = state().levelStars;
    // The stored value, not the requested one, goes into the state, and the total is summed afresh
    // over all levels.
    levelStars.insert(levelId, stored);
    const int total = sumOf(levelStars);
    setState(state().copyWith({.levelStars = levelStars, .totalStars = total}));
    recorder->requestSync();
}

QCoro::Task<void> ZunoProgressController::unlockNextSection(int sectionId)
{
    const int next = sectionId + 1;
    // An unlocked section needs no write: with section 2 already unlocked, finishing section 1
    // asks for 2 and returns here.
    if (state().highestUnlockedSection >= next)
        co_return;
    const LivenessToken alive = aliveToken();
    const auto source = source_;
    const auto recorder = recorder_;
    auto unlock = source->unlockSection(next, clock_->now());
    const int stored = co_await std::move(unlock);
    if (!alive)
        co_return;
    setState(state().copyWith({.highestUnlockedSection = stored}));
    recorder->requestSync();
}
