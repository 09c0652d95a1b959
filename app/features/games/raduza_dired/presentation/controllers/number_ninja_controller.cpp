/*
 * Turns a finished solo run into a published state and a stored run. onGameOver folds the score
 * and combo into the state through the strategy, then hands the database, the recorder, a stamp
 * and the numbers to a free coroutine that writes the run, records the day's play and asks for a
 * sync, in that order.
 */
#include "app/features/games/raduza_dired/presentation/controllers/number_ninja_controller.h"

#include "app/core/db/app_database.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/utils/wall_clock.h"
#include "app/core/services/play_recorder.h"

namespace {

// Touches nothing of the controller: everything it needs arrives by value.
QCoro::Task<void> recordRun(std::shared_ptr<AppDatabase> database, std::shared_ptr<PlayRecorder> recorder, QDateTime now,
                            int score, int combo)
{
    NinjaDao dao(*database);
    auto write = dao.recordRun(score, combo, now);
    co_await std::move(write);
    auto played = recorder->recordPlay();
    co_await std::move(played);
    recorder->requestSync();
}

} // namespace

NumberNinjaController::NumberNinjaController(Dependencies dependencies, QObject *parent)
    : Notifier<NinjaSoloData>(kInitialNinjaSoloData, parent), m_deps(std::move(dependencies))
{
}

QCoro::Task<void> NumberNinjaController::onGameOver(std::optional<int> finalScore, std::optional<int> maxCombo)
{
    // A missing score or combo counts as 0, both in the published state and in the stored row.
    const NinjaSoloGameOverAction action{finalScore.value_or(0), maxCombo.value_or(0)};
    setState(m_strategy.onAction(state(), action));
    const QDateTime now = m_deps.wallClock->now();
    return recordRun(m_deps.database, m_deps.recorder, now, action.finalScore, action.maxCombo);
}
