/*
 * Runs one speed race on the client as a notifier of RaceGameData. initializeMatch does the
 * handshake and starts a 3-second countdown; when play starts, race events are subscribed. Each
 * event then goes through the race rules, and this controller adds the follow-up: loading a
 * problem, restarting the question clock or tallying a round. An answer locks the state until the
 * server's result or a 3-second unlock, and the question clock submits a timeout after 30 seconds.
 * Resumes, forfeits and endings arrive through MatchLife hooks; finishMatch and cleanUp close
 * every path.
 */
#include "app/features/games/maths_challenge/presentation/controllers/race_game_controller.h"

#include "app/core/services/analytics_service.h"
#include "app/core/services/app_clock.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/maths_challenge/domain/maths_repository.h"
#include "app/features/games/maths_challenge/domain/models/round_outcome.h"
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"
#include "app/features/games/maths_challenge/domain/services/race_resume_snapshot.h"
#include "app/platform/timer_restart.h"

namespace {

const QString kRaceWave = QStringLiteral("wave");

// Its rounds or the server decided the race: its result stands.
bool raceDecided(const RaceGameData &race)
{
    return race.status == RaceStatus::results;
}

} // namespace

// m_life is built from m_deps, so m_deps must stay declared before m_life; the hooks capture this.
RaceGameController::RaceGameController(Dependencies dependencies, QObject *parent)
    : Notifier<RaceGameData>(RaceGameData{}, parent), m_deps(std::move(dependencies)),
      m_life(MatchLife::Dependencies::of(m_deps),
             {QStringLiteral("race:"), QStringLiteral("RaceGame"), QStringLiteral("RaceGame"),
              QStringLiteral("waiting for reconnect..."), {QStringLiteral("match_forfeited")},
              MatchLife::GestureClearing::eachClearsAfterItsTime, /*resumeOnOpponentReturn=*/false},
             MatchLife::Requests::through(m_deps.repository), lifeHooks())
{
}

MatchLife::Game RaceGameController::lifeHooks()
{
    // Each hook reads state() when MatchLife calls it, not when the hooks are made.
    return {.isLive = [this] { return isMounted(); },
            .isDecided = [this] { return raceDecided(state()); },
            .flags = [this] { return LiveMatchFlags::of(state()); },
            .setFlags = [this](const LiveMatchFlags &flags) { setState(flags.writtenTo(state())); },
            .readSnapshot =
                [this](const QJsonObject &data) -> std::function<void()> {
                    // Read before anything changes: a snapshot that does not read leaves the race waiting.
                    RaceResumeSnapshot snapshot = readRaceResumeSnapshot(data, state().myPlayerKey);
                    // The closure owns the parsed snapshot and applies it through onResumeState
                    // only when MatchLife runs it.
                    return [this, snapshot = std::move(snapshot)] { onResumeState(snapshot); };
                },
            .onUnreadableSnapshot =
                [](const std::exception_ptr &error) {
                    AppLogger::w(QStringLiteral("RaceGame: unreadable resume answer: %1").arg(exceptionText(error)));
                },
            .endByForfeit = [this](MatchLife::ForfeitBy by) { onForfeit(by); },
            .endWithoutResult =
                [this](MatchStartError error) {
                    // The start error is written first; finishMatch then stops the timers and
                    // records the finish once.
                    setState(state().copyWith({.startError = error}));
                    finishMatch();
                },
            .abandon = [this] { cleanUp(); }};
}

RaceGameController::~RaceGameController()
{
    // Destruction runs dispose, so a decided race is still recorded and every timer stops.
    dispose();
}

void RaceGameController::dispose()
{
    // Read before the reset below, which turns isMounted false; nothing here sets it again.
    const bool wasMounted = isMounted();
    m_mounted.reset();
    // A race decided by its rounds whose results frame never came is still a day's play.
    if (wasMounted && raceDecided(state()))
        finishMatch();
    cleanUp();
}

void RaceGameController::logAnalytics(const QString &name, const QVariantMap &parameters) const
{
    // An injected sink takes precedence; otherwise the facade's task is started and not awaited.
    if (m_deps.analytics) {
        m_deps.analytics(name, parameters);
        return;
    }
    spawnGuarded(AnalyticsService::instance().logEvent(name, parameters));
}

std::chrono::milliseconds RaceGameController::stopwatchElapsed() const
{
    // Example: started at 5000 ms, no stop yet, clock at 7300 ms gives 2300 ms. After a submit the
    // stop is fixed, so later reads give the answer's time, not the time to the server's reply.
    return m_stopwatchStop.value_or(m_deps.clock->elapsed()) - m_stopwatchStart;
}

// ---- start ------------------------------------------------------------------------------------------------

QCoro::Task<void> RaceGameController::initializeMatch(QString matchId, std::optional<std::int64_t> seed)
{
    // A second call while one is starting, or any call after dispose, does nothing.
    if (m_starting || !isMounted())
        co_return;
    m_starting = true;
    logAnalytics(QStringLiteral("matchmaking_started"), {{QStringLiteral("type"), QStringLiteral("private")}});
    // alive follows this object and mounted this mount; after the await a gone object must not be
    // touched, not even m_starting.
    const LivenessToken alive = aliveToken();
    const LivenessToken mounted = m_mounted->token();
    std::exception_ptr failure;
    try {
        // Clears timers, held events and the subscription flag left by an earlier race before
        // MatchLife begins again.
        cleanUp();
        m_life.begin();
        // The seed is applied before any problem is loaded.
        if (seed)
            MathsGenerator::initializeSeed(*seed);
        // A local copy keeps the repository alive across the await.
        const std::shared_ptr<MathsRepository> repository = m_deps.repository;
        auto handshake = repository->acknowledgeMatchAndStart(matchId);
        const QJsonObject payload = co_await std::move(handshake);
        if (!alive)
            co_return;
        // A payload that does not read throws into the catch below and becomes a start error.
        const RaceStart start = readRaceStart(payload, matchId);
        // Disposed during the handshake: stop with no error and no analytics.
        if (!mounted || !isMounted()) {
            m_starting = false;
            co_return;
        }
        // duelId is set before the countdown can end, since installRaceSubscriptionsOnce needs it.
        setState(state().copyWith({.duelId = start.raceId, .myPlayerKey = start.playerKey}));
        m_life.started(start.raceId);
        // Also starts the question clock; a failed load only logs and returns.
        loadNextProblem(start.initialProblem);
        // A listener of the state change may have disposed the controller.
        if (!isMounted()) {
            m_starting = false;
            co_return;
        }
        setState(state().copyWith({.status = RaceStatus::countdown, .countdownTimer = 3, .opponentName = start.opponentName}));
        // Race events are subscribed only when the countdown turns into play.
        startCountdown([this] { installRaceSubscriptionsOnce(); });
        m_starting = false;
        co_return;
    } catch (...) {
        // The failure is kept and handled after the catch block, with the same liveness checks as
        // the success path.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (!mounted || !isMounted()) {
        m_starting = false;
        co_return;
    }
    // Every start failure, whatever its cause, is reported as matchmaking_timeout.
    logAnalytics(QStringLiteral("matchmaking_timeout"), {{QStringLiteral("type"), QStringLiteral("private")}});
    // MatchLife turns the exception into the MatchStartError stored in the state.
    setState(state().copyWith({.startError = m_life.startFailed(failure)}));
    cleanUp();
    m_starting = false;
}

void RaceGameController::installRaceSubscriptionsOnce()
{
    // No duel id, no subscriptions; the flag keeps a resume or a second countdown from subscribing
    // twice, and cleanUp resets it.
    if (m_raceSubscriptionsInstalled || !state().duelId)
        return;
    m_raceSubscriptionsInstalled = true;
    m_life.hold(m_deps.repository->subscribeToRaceEvents(
        *state().duelId, [this](const SpeedRaceEvent &event) { onRaceEvent(event); },
        [](const StreamError &error) {
            // An unreadable message is logged and dropped; the race goes on.
            AppLogger::w(QStringLiteral("RaceGame: unreadable race message: %1").arg(error.message));
        }));
    m_life.hold(m_deps.repository->subscribeToGestures([this](const QString &g) { m_life.showOpponentGesture(g); }));
    m_life.followOpponent();
}

// ---- countdowns -------------------------------------------------------------------------------------------

void RaceGameController::startCountdown(std::function<void()> onPlaying)
{
    // Fires every second until the rules report playing; after an unmount it is dropped without a
    // tick.
    restartTimer(*m_deps.timers, m_countdownTimer, kSecond, this, [this, onPlaying = std::move(onPlaying)] {
        if (!isMounted()) {
            dropTimerLater(m_countdownTimer);
            return;
        }
        setState(m_strategy.onTick(state(), kSecond.count()));
        // Still counting: from 3, ticks leave 2, then 1, and the third reaches play.
        if (state().status != RaceStatus::playing)
            return;
        // Dropped first so no further ticks reach the playing state.
        dropTimerLater(m_countdownTimer);
        onPlaying();
    });
}

void RaceGameController::startBreatherCountdown()
{
    restartTimer(*m_deps.timers, m_breatherTimer, kSecond, this, [this] {
        // The count stops where the rules stop it: at 0, or when the breather has ended.
        if (isMounted()) {
            RaceGameData next = m_strategy.onTick(state(), kSecond.count());
            // An unchanged state means the breather is at 0 or has ended; from 5 that is the sixth
            // tick.
            if (next != state()) {
                setState(std::move(next));
                return;
            }
        }
        dropTimerLater(m_breatherTimer);
    });
}

// ---- problems and answers ---------------------------------------------------------------------------------

void RaceGameController::loadNextProblem(std::optional<MathProblem> override)
{
    // The old clock goes first, so it cannot time out the new problem.
    dropTimerLater(m_questionTimer);
    MathProblem problem;
    try {
        // Without an override the repository supplies one; a failure logs and returns with the
        // previous problem and no question clock running.
        problem = override ? *override : m_deps.repository->fetchNextProblem(1);
    } catch (...) {
        AppLogger::w(QStringLiteral("RaceGame: no next problem: %1").arg(exceptionText(std::current_exception())));
        return;
    }
    if (!isMounted())
        return;
    // A new problem clears the answer lock and the hints.
    setState(state().copyWith(
        {.currentProblem = problem, .selectedAnswer = std::optional<QString>{}, .activeHintLevel = 0}));
    startQuestionClock();
}

void RaceGameController::startQuestionClock()
{
    // Restarting the stopwatch here makes answer time run from the problem's arrival.
    m_stopwatchStart = m_deps.clock->elapsed();
    m_stopwatchStop.reset();
    m_clockProblemId = state().currentProblem ? state().currentProblem->id : QString();
    const auto timeOut = [this] {
        dropTimerLater(m_questionTimer);
        // Only the problem this clock was started for times out: a resume may have installed another.
        if (isMounted() && state().status == RaceStatus::playing && state().currentProblem
            && state().currentProblem->id == m_clockProblemId)
            submitAnswer(QString(), SubmissionType::timeout);
    };
    // Fires once, after kQuestionTime of 30 seconds.
    restartTimer(*m_deps.timers, m_questionTimer, kQuestionTime, this, timeOut, TimerRepeat::once);
}

void RaceGameController::submitAnswer(const QString &answer, SubmissionType submissionType)
{
    // m_submitting also blocks a submit re-entered from a listener or an analytics call during
    // this one.
    if (!isMounted() || state().status != RaceStatus::playing || state().selectedAnswer || m_submitting)
        return;
    m_submitting = true;
    // Stopping the clock first keeps a timeout from submitting the same problem again.
    dropTimerLater(m_questionTimer);
    if (!state().currentProblem) {
        m_submitting = false;
        AppLogger::e(QStringLiteral("RaceGame: an answer without an open problem"));
        return;
    }
    const MathProblem problem = *state().currentProblem;
    // A timeout is never correct, even if its empty answer matched.
    const bool isCorrect = submissionType != SubmissionType::timeout && answer == problem.correctAnswer;
    // Fixing the stop makes every later stopwatchElapsed read return this answer time.
    m_stopwatchStop = m_deps.clock->elapsed();
    const std::int64_t elapsedMs = stopwatchElapsed().count();
    const int hints = state().activeHintLevel;
    logAnalytics(QStringLiteral("answer_submitted"),
                  {{QStringLiteral("time_to_answer_ms"), static_cast<qlonglong>(elapsedMs)},
                   {QStringLiteral("is_correct"), isCorrect ? QStringLiteral("true") : QStringLiteral("false")},
                   {QStringLiteral("hints_used"), hints}});
    setState(state().copyWith({.selectedAnswer = answer}));
    // Without a duel id nothing is sent, yet the answer stays locked until the unlock below.
    if (state().duelId)
        m_deps.repository->submitRaceAnswer(*state().duelId,
                                            AttemptResult{problem.id, answer, isCorrect, elapsedMs, hints, submissionType});
    // If a new problem, a cleared answer or another status has come, this does nothing. Example:
    // answer "12", no result after 3 s, same problem and answer, so the lock lifts for a retry.
    m_life.later(kAnswerUnlock, [this, problemId = problem.id, answer] {
        const RaceGameData &s = state();
        if (!s.currentProblem || s.currentProblem->id != problemId || s.selectedAnswer != answer
            || s.status != RaceStatus::playing)
            return;
        AppLogger::w(QStringLiteral("RaceGame: Answer timeout! Server dropped packet. Unlocking UI."));
        setState(s.copyWith({.selectedAnswer = std::optional<QString>{}}));
    });
    m_submitting = false;
}

void RaceGameController::useHint()
{
    // Race hints cost nothing here and are capped at kMaxHints, 3; each new problem resets them.
    if (state().status != RaceStatus::playing || state().activeHintLevel >= kMaxHints)
        return;
    setState(state().copyWith({.activeHintLevel = state().activeHintLevel + 1}));
}

// ---- race events ------------------------------------------------------------------------------------------

void RaceGameController::onRaceEvent(const SpeedRaceEvent &event)
{
    if (!isMounted())
        return;
    // While a resume counts down, events queue in arrival order.
    if (m_resumeCountingDown) {
        m_heldEvents.push_back(event);
        return;
    }
    handleRaceEvent(event);
}

void RaceGameController::drainHeldEvents()
{
    // Taking the list first means a new resume mid-drain drops the rest, as those events are older
    // than its snapshot.
    std::vector<SpeedRaceEvent> held = std::exchange(m_heldEvents, {});
    for (const SpeedRaceEvent &event : held) {
        if (!isMounted() || m_life.finished() || m_resumeCountingDown)
            return;
        handleRaceEvent(event);
    }
}

void RaceGameController::handleRaceEvent(const SpeedRaceEvent &event)
{
    const RaceStatus status = state().status;
    const bool isResults = std::holds_alternative<MatchResultsEvent>(event);
    // Events count only in play, feedback or breather, and once decided only the results frame;
    // during the countdown or before a start they are dropped.
    const bool accepted = status == RaceStatus::playing || status == RaceStatus::feedback
                          || status == RaceStatus::breather || (status == RaceStatus::results && isResults);
    if (!accepted)
        return;
    try {
        // A throw from the rules leaves the state as it was and skips the follow-up below.
        setState(m_strategy.onAction(state(), RaceWebSocketEventAction{event}));
    } catch (...) {
        AppLogger::w(QStringLiteral("RaceGame: race event not applied: %1").arg(exceptionText(std::current_exception())));
        return;
    }
    if (const auto *next = std::get_if<NextRoundStartedEvent>(&event)) {
        // The rules took the round's problem when it came with one; else a local one is made.
        loadNextProblem(MathsSpeedRaceStrategy::carriesRoundProblem(*next) ? state().currentProblem : std::nullopt);
        // The rules do not reset the match timer, so each round starts here from kRoundSeconds,
        // 60.
        setState(state().copyWith({.status = RaceStatus::playing, .matchTimer = kRoundSeconds}));
    } else if (const auto *result = std::get_if<AnswerResultEvent>(&event)) {
        // isCorrect must be the JSON value true; a string "true" does not count.
        if (result->data.value(QStringLiteral("isCorrect")) == QJsonValue(true) && state().selectedAnswer)
            logAnalytics(QStringLiteral("question_answered_correctly"),
                          {{QStringLiteral("time_ms"), static_cast<qlonglong>(stopwatchElapsed().count())}});
        const QJsonValue problem = result->data.value(QStringLiteral("nextProblem"));
        // Only a present next problem restarts the clock, and only in play: in a breather the
        // rules ignored the result, so the status check skips it too.
        if (!problem.isUndefined() && !problem.isNull() && state().status == RaceStatus::playing)
            startQuestionClock();
    } else if (const auto *ended = std::get_if<RoundEndedEvent>(&event)) {
        // The uid is read when the round ends; with no userId function, nullopt is passed.
        onRoundComplete(roundLabelOf(ended->roundWinner, m_deps.userId ? m_deps.userId() : std::nullopt,
                                     state().myPlayerKey));
    } else if (isResults) {
        // Read from what the rules just wrote; an absent winner is logged as "draw".
        const std::optional<QString> winner = state().matchWinnerId;
        finishMatch();
        setState(state().copyWith({.status = RaceStatus::results}));
        logAnalytics(QStringLiteral("match_completed"),
                      {{QStringLiteral("winnerId"), winner.value_or(QStringLiteral("draw"))}});
    }
}

void RaceGameController::onRoundComplete(const QString &label)
{
    dropTimerLater(m_questionTimer);
    // The tally is the stored winners plus this round's label; raceResultOf decides from it.
    const QStringList winners = state().roundWinners + QStringList{label};
    const std::optional<QString> result = raceResultOf(winners);
    if (!result) {
        // The rules have opened the breather already.
        setState(state().copyWith({.roundWinners = winners}));
        startBreatherCountdown();
        return;
    }
    // Decided: results now and finishMatch after kFinishDelay of 10 seconds; a dispose or reset in
    // between still finishes a decided race.
    const auto finish = [this] {
        dropTimerLater(m_finishTimer);
        if (isMounted())
            finishMatch();
    };
    restartTimer(*m_deps.timers, m_finishTimer, kFinishDelay, this, finish, TimerRepeat::once);
    logAnalytics(QStringLiteral("match_completed"), {{QStringLiteral("result"), *result}});
    setState(state().copyWith({.status = RaceStatus::results, .roundWinners = winners}));
}

void RaceGameController::sendWaveGesture()
{
    m_life.sendGesture(kRaceWave);
}

// ---- the opponent and the server --------------------------------------------------------------------------

void RaceGameController::onForfeit(MatchLife::ForfeitBy by)
{
    // An expired resume is not logged; a player forfeit counts as the local quit, any other as the
    // opponent's disconnect.
    if (by != MatchLife::ForfeitBy::expiredResume)
        logAnalytics(QStringLiteral("match_forfeited"),
                     {{QStringLiteral("reason"), by == MatchLife::ForfeitBy::player ? QStringLiteral("local_user_quit")
                                                                                     : QStringLiteral("opponent_disconnected")}});
    // Only a forfeit by someone other than the player shows results here.
    if (by != MatchLife::ForfeitBy::player)
        setState(state().copyWith({.status = RaceStatus::results}));
    finishMatch();
}

// ---- connection and resume --------------------------------------------------------------------------------

void RaceGameController::onResumeState(const RaceResumeSnapshot &snapshot)
{
    AppLogger::i(QStringLiteral("RaceGameController: Re-hydrated state from authoritative snapshot."));
    // Whatever was held before this snapshot is older than it.
    m_heldEvents.clear();
    setState(resumedRace(state(), snapshot));
    // A snapshot taken mid-round replays the countdown; events that arrive meanwhile are held and
    // then handled in order once play starts.
    if (snapshot.phase == QStringLiteral("in_round")) {
        m_resumeCountingDown = true;
        startCountdown([this] {
            m_resumeCountingDown = false;
            installRaceSubscriptionsOnce();
            drainHeldEvents();
        });
        return;
    }
    // Other phases go on only when the resumed state is playing; otherwise nothing more happens
    // here.
    if (state().status != RaceStatus::playing)
        return;
    // A pause replaces whichever countdown still runs; its ticks would otherwise count the breather down.
    dropTimerLater(m_countdownTimer);
    m_resumeCountingDown = false;
    installRaceSubscriptionsOnce();
}

// ---- endings ----------------------------------------------------------------------------------------------

void RaceGameController::finishMatch()
{
    // Runs once: after MatchLife has finished, later calls do nothing.
    if (m_life.finished())
        return;
    // Timers and subscriptions stop before the finish is recorded.
    cleanUp();
    m_life.finish();
}

void RaceGameController::resetGame()
{
    // A running race is forfeited; one decided by its rounds, left before the results frame or the finish
    // timer, is still a day's play.
    if (!m_life.forfeit() && raceDecided(state()))
        finishMatch();
    // After any forfeit or finish, everything stops, MatchLife leaves and the state returns to its
    // initial value.
    cleanUp();
    m_life.leave();
    setState(RaceGameData{});
}

void RaceGameController::cleanUp()
{
    // m_life stops first, then every timer; the flags and the queue reset so the next start
    // subscribes anew, while m_starting and m_submitting are left as they are.
    m_life.stop();
    dropTimerLater(m_countdownTimer);
    dropTimerLater(m_breatherTimer);
    dropTimerLater(m_questionTimer);
    dropTimerLater(m_finishTimer);
    m_resumeCountingDown = false;
    m_raceSubscriptionsInstalled = false;
    m_heldEvents.clear();
}
