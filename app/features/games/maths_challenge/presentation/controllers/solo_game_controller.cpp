/*
 * Runs one solo run as a state machine kept in SoloGameData, where every change goes through
 * m_strategy and is published with setState. startGame reads the level, resets to freshState and
 * loads the first problem, which starts the one-second countdown. Once the strategy reports
 * playing, a half-second question clock runs until an answer or the deadline. submitAnswer stops
 * the clock and applies the answer, saves once totalProblems reaches problemsPerRun, and after a
 * one- or two-second pause endFeedbackPause moves on or shows results. Only one ticker exists at a
 * time, and m_active with m_guard keep late timers and awaited work from publishing after dispose.
 */
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/services/app_clock.h"
#include "app/core/services/play_recorder.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/maths_challenge/data/maths_progress_local_source.h"
#include "app/features/games/maths_challenge/domain/services/band_problem.h"
#include "app/platform/timer_factory.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The tenth answer's save: the run, then the day's play, then the sync request. Holds everything it needs, so
// it finishes even when the screen has gone. A failure is logged and asks for no sync.
QCoro::Task<void> finishRun(std::shared_ptr<MathsProgressLocalSource> progress, std::shared_ptr<PlayRecorder> recorder,
                          qint64 xpChange, qint64 bestStreak, QDateTime stamp)
{
    std::exception_ptr failure;
    try {
        // The run is written before the play record, and a throw from either skips everything
        // after it, including the sync request.
        auto write = progress->recordRun(xpChange, bestStreak, stamp);
        co_await std::move(write);
        auto record = recorder->recordPlay();
        co_await std::move(record);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::e(QStringLiteral("Solo practice: saving the finished run failed"), exceptionText(failure));
        co_return;
    }
    // Not awaited: the sync decides whether a cycle runs and logs its own failures.
    recorder->requestSync();
}

} // namespace

SoloGameController::SoloGameController(Dependencies dependencies, QObject *parent)
    : Notifier<SoloGameData>(SoloGameData{}, parent),
      m_deps(std::move(dependencies)),
      m_random(static_cast<std::int64_t>(QRandomGenerator::global()->generate64()))
{
    // Started at construction so the stored totals can show before any run starts.
    loadStats();
}

// The provider may already have disposed the controller; cancelTicker then finds no ticker and
// returns at once.
SoloGameController::~SoloGameController() { dispose(); }

void SoloGameController::dispose()
{
    m_active = false;
    m_guard.revoke();
    cancelTicker();
}

// A monotonic count used only for durations and deadlines; wall time comes from wallClock.
qint64 SoloGameController::nowMs() const { return m_deps.clock->elapsed().count(); }

SoloGameData SoloGameController::freshState() const
{
    // Only totalXP and bestStreak carry over into a new run; every other field starts from its
    // default.
    return SoloGameData{}.copyWith({.stats = SessionStats{}.copyWith(
                                        {.totalXP = state().stats.totalXP, .bestStreak = state().stats.bestStreak})});
}

void SoloGameController::loadStats()
{
    // The token and the source are captured by value, and this is touched only after the check
    // that follows the await.
    spawnGuarded([this, alive = m_guard.token(), progress = m_deps.progress]() -> QCoro::Task<void> {
        auto read = progress->load();
        const auto row = co_await std::move(read);
        if (!alive || !m_active)
            co_return;
        // m_storedXp keeps the raw stored figure so later changes are measured against it, while
        // the shown figures are clamped to int range and never go below 0.
        m_storedXp = row.totalXp;
        setState(state().copyWith({.stats = state().stats.copyWith(
                                       {.totalXP = std::max(0, json_fields::clampedInt(row.totalXp)),
                                        .bestStreak = std::max(0, json_fields::clampedInt(row.highestStreak))})}));
    });
}

QCoro::Task<bool> SoloGameController::startGame(int difficultyStep, QuestionTopic topic)
{
    // Taken before the await, so disposal during the level read is seen afterwards.
    const auto alive = m_guard.token();
    const auto readLevel = m_deps.readLevel;
    PlayerLevel level = PlayerLevel::novice;
    std::exception_ptr failure;
    try {
        auto read = readLevel();
        level = co_await std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    // Disposal during the read returns false and leaves the state untouched, even if the read
    // failed.
    if (!alive || !m_active)
        co_return false;
    if (failure)
        AppLogger::w(QStringLiteral("Solo practice: the level could not be read, playing as novice: ") +
                     exceptionText(failure));
    m_level = level;
    m_difficultyStep = difficultyStep;
    m_topic = topic;
    setState(freshState());
    loadNextProblem(true);
    co_return true;
}

void SoloGameController::loadNextProblem(bool isFirst)
{
    try {
        // Grows with correct answers: 0 at the start, 0.5 after 5 correct, 1.0 after 10.
        const double stretch = state().stats.correctCount / 10.0;
        const auto problem = bandProblem(m_level, m_difficultyStep, m_random, m_topic, stretch, *m_deps.wallClock);
        if (!m_active)
            return;
        setState(m_strategy.onAction(state(), SoloProblemLoadedAction{problem, isFirst}));
        // Only the first problem gets the countdown; later problems start their clock at once.
        if (isFirst) {
            startCountdown();
        } else {
            m_questionStartMs = nowMs();
            startQuestionClock();
        }
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("Solo practice: the next problem could not be made: ") + QString::fromUtf8(e.what()));
    }
}

void SoloGameController::startTicker(std::chrono::milliseconds interval, void (SoloGameController::*onTick)())
{
    // Any running ticker is dropped first, so the countdown and the question clock never run
    // together.
    cancelTicker();
    m_ticker = m_deps.timers->createTimer();
    // Connected with this as the receiver, so a destroyed controller gets no ticks.
    connect(m_ticker.get(), &AppTimer::timeout, this, onTick);
    m_ticker->start(interval);
}

void SoloGameController::cancelTicker()
{
    if (!m_ticker)
        return;
    m_ticker->stop();
    m_ticker->disconnect(this);
    // The ticker may be the sender of the slot that cancels it.
    m_ticker.release()->deleteLater();
}

void SoloGameController::startCountdown() { startTicker(1s, &SoloGameController::onCountdownTick); }

void SoloGameController::onCountdownTick()
{
    if (!m_active) {
        cancelTicker();
        return;
    }
    // Each tick reports 1000 ms to the strategy, which decides when the countdown turns into
    // playing.
    setState(m_strategy.onTick(state(), 1000));
    if (state().state == SoloGameState::playing) {
        m_questionStartMs = nowMs();
        startQuestionClock();
    }
}

void SoloGameController::startQuestionClock()
{
    // The deadline comes from whole seconds: with timeRemaining 15 it is 15000 ms after now.
    m_deadlineMs = nowMs() + static_cast<qint64>(state().timeRemaining) * 1000;
    startTicker(500ms, &SoloGameController::onQuestionTick);
}

void SoloGameController::onQuestionTick()
{
    if (!m_active) {
        cancelTicker();
        return;
    }
    const qint64 remaining = (m_deadlineMs - nowMs()) / 1000; // truncated toward zero
    // With 700 ms left, remaining is 0, so the question times out with under a second still on the
    // clock.
    if (remaining < 1) {
        cancelTicker();
        if (state().state == SoloGameState::playing) {
            // A timeout is submitted as an empty answer, run under the guard.
            auto timeout = submitAnswer(QString(), SubmissionType::timeout);
            spawnGuarded(std::move(timeout));
        }
        return;
    }
    // The clock ticks every 500 ms, so most seconds bring two ticks and only the one that changes
    // the whole-second figure publishes.
    if (remaining == state().timeRemaining)
        return;
    setState(state().copyWith({.timeRemaining = static_cast<int>(remaining)}));
}

QCoro::Task<void> SoloGameController::submitAnswer(QString answer, SubmissionType submissionType)
{
    // A second submission for the same problem, or one outside play, does nothing.
    if (state().state != SoloGameState::playing || state().selectedAnswer.has_value())
        co_return;
    cancelTicker();
    const qint64 timeMs = nowMs() - m_questionStartMs;
    setState(m_strategy.onAction(state(), SoloSubmitAction{answer, submissionType, timeMs}));
    // The answer's result is read back from the attempt the strategy has just appended.
    const bool correct = !state().stats.attempts.isEmpty() && state().stats.attempts.last().isCorrect;

    if (state().stats.totalProblems >= MathsSoloStrategy::problemsPerRun) {
        const auto alive = m_guard.token();
        const auto &stats = state().stats;
        // Example: stored 100 and a run total of 130 book a change of 30. m_storedXp is updated
        // before the await, so a hint write made meanwhile is measured against the new figure.
        const qint64 change = stats.totalXP - m_storedXp;
        m_storedXp = stats.totalXP;
        auto save = finishRun(m_deps.progress, m_deps.recorder, change, stats.bestStreak, m_deps.wallClock->now());
        co_await std::move(save);
        // The pause is not started when the controller went away during the save.
        if (!alive || !m_active)
            co_return;
    }
    // Feedback stays for 1 s after a correct answer and 2 s after a wrong one or a timeout.
    m_deps.timers->singleShot(correct ? 1s : 2s, this, [this]() { endFeedbackPause(); });
}

void SoloGameController::endFeedbackPause()
{
    if (!m_active)
        return;
    // The transition either readies the next problem or moves to results; only the first case
    // loads a problem.
    setState(m_strategy.onAction(state(), SoloTransitionAction{}));
    if (state().state != SoloGameState::results)
        loadNextProblem(false);
}

QCoro::Task<void> SoloGameController::useHint()
{
    const int before = state().activeHintLevel;
    const qint64 xpBefore = state().stats.totalXP;
    setState(m_strategy.onAction(state(), SoloHintAction{}));
    // A hint the strategy refuses leaves the level unchanged and writes nothing.
    if (state().activeHintLevel == before)
        co_return;
    // Only the hint's own cost is stored now: the run's answers count only when the run ends, so a run left
    // early keeps none of them.
    // The run's total already holds the answers so far, so it may pay a cost the stored total cannot (a
    // learner with 1 XP who has earned 10 in this run): the stored total then stops at 0, and the part it did
    // not take is owed by the run's end, which books the run's total less what is stored.
    const qint64 change = state().stats.totalXP - xpBefore;
    m_storedXp += change;
    const auto alive = m_guard.token();
    const auto progress = m_deps.progress;
    const QDateTime stamp = m_deps.wallClock->now();
    auto write = progress->addHintCost(change, stamp);
    const qint64 taken = co_await std::move(write);
    // taken is the change storage actually made. Example: stored 1, run total 11, hint cost 5:
    // m_storedXp goes to -4, the write takes -1, m_storedXp becomes 0, and the run's end books 6 −
    // 0 = 6.
    if (alive)
        m_storedXp += taken - change;
}

void SoloGameController::resetGame()
{
    cancelTicker();
    // loadStats finishes later, so its stored totals land on top of the fresh state set below.
    loadStats();
    setState(freshState());
}
