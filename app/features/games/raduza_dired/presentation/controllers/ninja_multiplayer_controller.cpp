/*
 * Runs one duel for the local learner and publishes each new NinjaMultiplayerData through the
 * Notifier base. initializeMatch does the repository handshake. The countdown timer then ticks the
 * strategy until play starts, and startPlay binds the game to the match time, subscribes to
 * opponent events and gestures, and starts the match clock. When the clock runs out, onClockEnded
 * sends a final game over and waits for the server's results. Local answers go through the
 * strategy into the tally and then out as events, while opponent events, resume snapshots and
 * results come in through the repository and MatchLife. The endings of a started match go through
 * endMatch, which returns early once the status is ended.
 */
#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"

#include "app/core/services/app_clock.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/app_logger.h"
#include "app/features/games/raduza_dired/domain/ninja_multiplayer_repository.h"
#include "app/platform/timer_restart.h"

#include <algorithm>
#include <cmath>

namespace {

const QStringList kOpponentForfeits{QStringLiteral("match_forfeited"), QStringLiteral("forfeit"),
                                    QStringLiteral("ninja:forfeit"), QStringLiteral("ninja:match_forfeited")};

} // namespace

// m_life is built from m_deps, so m_deps must be declared before m_life: members are initialized
// in declaration order, not in the order of this list.
NinjaMultiplayerController::NinjaMultiplayerController(Dependencies dependencies, QObject *parent)
    : Notifier<NinjaMultiplayerData>(kInitialNinjaMultiplayerData, parent), m_deps(std::move(dependencies)),
      m_life(MatchLife::Dependencies::of(m_deps),
             {QStringLiteral("ninja:"), QStringLiteral("NinjaGame"), QStringLiteral("NinjaMultiplayer"),
              QStringLiteral("showing banner..."), kOpponentForfeits,
              MatchLife::GestureClearing::newestKeepsItsTime, /*resumeOnOpponentReturn=*/true},
             MatchLife::Requests::through(m_deps.repository), lifeHooks())
{
}

MatchLife::Game NinjaMultiplayerController::lifeHooks()
{
    // Each hook captures this, which is how MatchLife reads and changes this controller's state;
    // dispose stops m_life through fullCleanUp.
    return {.isLive = [this] { return isMounted(); },
            .isDecided = [this] { return state().status == NinjaMatchStatus::ended; },
            .flags = [this] { return LiveMatchFlags::of(state()); },
            .setFlags = [this](const LiveMatchFlags &flags) { setState(flags.writtenTo(state())); },
            .readSnapshot =
                [this](const QJsonObject &data) -> std::function<void()> {
                    // Read before anything changes: a snapshot that does not read leaves the state as it was.
                    DuelResumeSnapshot snapshot = readDuelResumeSnapshot(data, state().playerState, state().opponentState);
                    // The snapshot is read now, against the current tallies, and the returned
                    // closure applies it whenever MatchLife calls it.
                    return [this, snapshot = std::move(snapshot)] { onResumeState(snapshot); };
                },
            .onUnreadableSnapshot = {},
            .endByForfeit =
                [this](MatchLife::ForfeitBy by) {
                    // Only the opponent's forfeit stops the game's session first. The learner's
                    // own forfeit goes straight to endMatch, whose cleanup releases the game.
                    if (by == MatchLife::ForfeitBy::opponent)
                        m_link.stop();
                    endMatch();
                },
            .endWithoutResult = [this](MatchStartError error) { endWithoutResult(error); },
            .abandon = [this] { coreCleanUp(); }};
}

NinjaMultiplayerController::~NinjaMultiplayerController()
{
    dispose();
}

void NinjaMultiplayerController::dispose()
{
    // m_mounted is reset before cleanup; a token taken from it is what initializeMatch checks
    // after its await.
    m_mounted.reset();
    fullCleanUp();
}

// ---- start ------------------------------------------------------------------------------------------------

QCoro::Task<void> NinjaMultiplayerController::initializeMatch(QString matchId)
{
    // Refuses a second start while a handshake is pending, and refuses to start while not mounted.
    if (m_starting || !isMounted())
        co_return;
    m_starting = true;
    // Clears timers, subscriptions and the bound game left over from a previous match.
    coreCleanUp();
    m_life.begin();
    // Falls back to "unknown" when there is no session lookup or it returns nothing.
    const QString localId = m_deps.sessionUserId ? m_deps.sessionUserId().value_or(QStringLiteral("unknown"))
                                                 : QStringLiteral("unknown");
    const LivenessToken alive = aliveToken();
    const LivenessToken mounted = m_mounted->token();
    // The local shared_ptr keeps the repository alive across the await.
    const std::shared_ptr<NinjaMultiplayerRepository> repository = m_deps.repository;

    std::optional<MultiplayerMatch> match;
    std::exception_ptr failure;
    // The exception is only stored here, so nothing touches this before the alive check below.
    try {
        auto handshake = repository->acknowledgeMatchAndStart(matchId, localId);
        match = co_await std::move(handshake);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the controller is gone, return at once without touching any member, not even m_starting.
    if (!alive)
        co_return;
    // m_starting is cleared before the mounted check, so a start can run again after a remount.
    m_starting = false;
    if (!mounted || !isMounted())
        co_return;
    if (failure) {
        // A failed handshake records the error from MatchLife, then stops the game, cleans up and
        // stops MatchLife.
        setState(state().copyWith({.startError = m_life.startFailed(failure)}));
        m_link.stop();
        coreCleanUp();
        m_life.stop();
        co_return;
    }
    const QDateTime now = m_deps.now();
    // Both tallies start fresh, stamped with the same time; the opponent's id comes from the
    // match.
    setState(state().copyWith({.status = NinjaMatchStatus::countdown,
                               .match = *match,
                               .playerState = PlayerGameState::initial(localId, now),
                               .opponentState = PlayerGameState::initial(match->opponentId, now)}));
    m_life.started(match->matchId);
    startCountdown();
    m_life.followOpponent();
    // m_life.hold keeps the results subscription, and its callback is ignored while not mounted.
    m_life.hold(m_deps.repository->subscribeToMatchResults(match->matchId, [this](const QJsonObject &data) {
        if (isMounted())
            onResults(data);
    }));
}

// ---- countdown and clock ----------------------------------------------------------------------------------

void NinjaMultiplayerController::startCountdown()
{
    // Every start resets the countdown to kCountdownFrom.
    setState(state().copyWith({.status = NinjaMatchStatus::countdown, .countdownSeconds = NinjaMultiplayerData::kCountdownFrom}));
    restartTimer(*m_deps.timers, m_countdownTimer, kCountdownTick, this, [this] {
        if (!isMounted()) {
            dropTimerLater(m_countdownTimer);
            return;
        }
        // The 100 ms passed here does not matter, because onTick steps the countdown once per
        // call; the pace is set by kCountdownTick.
        setState(m_strategy.onTick(state(), 100));
        if (state().status == NinjaMatchStatus::playing) {
            // The timer is dropped before startPlay, so a later tick cannot start play a second
            // time.
            dropTimerLater(m_countdownTimer);
            startPlay();
        }
    });
}

void NinjaMultiplayerController::startPlay()
{
    setState(state().copyWith({.status = NinjaMatchStatus::playing, .matchTimer = NinjaMultiplayerData::kMatchSeconds}));
    // The game's own timer starts from the same full match time.
    m_link.play(state().matchTimer);
    // With no match, the subscription is made for an empty id.
    const QString matchId = state().match ? state().match->matchId : QString();
    m_opponentEventSubscription = m_deps.repository->subscribeToOpponentEvents(
        matchId,
        [this](const MultiplayerGameEvent &event) {
            if (isMounted())
                onOpponentEvent(event);
        },
        [](const StreamError &error) {
            AppLogger::w(QStringLiteral("NinjaMultiplayer: unreadable opponent event: %1").arg(error.message));
        });
    m_opponentGestureSubscription = m_deps.repository->subscribeToOpponentGestures(
        [this](const QString &gesture) { m_life.showOpponentGesture(gesture); });
    startMatchClock();
}

void NinjaMultiplayerController::startMatchClock()
{
    // This baseline is what the first clock tick measures from.
    m_lastClockTick = m_deps.clock->elapsed();
    restartTimer(*m_deps.timers, m_matchClock, kClockTick, this, [this] { onClockTick(); });
}

void NinjaMultiplayerController::onClockTick()
{
    if (!isMounted()) {
        dropTimerLater(m_matchClock);
        return;
    }
    const std::chrono::milliseconds now = m_deps.clock->elapsed();
    // The clock drains the time measured since the last tick, not the nominal kClockTick, so a
    // late firing still drains the right amount. For example, ticks at 1000 ms and 1260 ms take
    // 0.26 s.
    setState(m_strategy.onTick(state(), (now - m_lastClockTick).count()));
    m_lastClockTick = now;
    if (state().matchTimer > 0)
        return;
    dropTimerLater(m_matchClock);
    onClockEnded();
}

void NinjaMultiplayerController::onClockEnded()
{
    // Pins the timer to exactly 0 and pauses the game loop while results are awaited.
    setState(state().copyWith({.matchTimer = 0.0}));
    m_link.pause();
    // When offline, the match ends after kTheatricalPause without waiting for the server.
    if (m_deps.service->state() != WsConnectionState::connected) {
        AppLogger::w(QStringLiteral("NinjaMultiplayer: Local timer ended while offline. Forcing end."));
        m_life.later(kTheatricalPause, [this] { endMatch(); });
        return;
    }
    // The final game over carries the local tally's figures.
    if (state().playerState)
        sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerGameOverEvent{std::move(f)}; });
    // With no winner yet, the match waits up to kResultsTimeout for the results. The closure does
    // nothing if the match has already left playing by then.
    if (!state().matchWinnerId) {
        m_life.later(kResultsTimeout, [this] {
            if (state().status != NinjaMatchStatus::playing)
                return;
            AppLogger::w(QStringLiteral("NinjaMultiplayer: Server match_ended timeout. Forcing local end."));
            endMatch();
        });
        return;
    }
    // onResults already set a winner while the timer was running, and returned without ending the
    // match.
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Time's Up! Results already queued. Waiting 2s for theatrical effect."));
    m_life.later(kTheatricalPause, [this] { endMatch(); });
}

// ---- endings ----------------------------------------------------------------------------------------------

void NinjaMultiplayerController::endWithoutResult(MatchStartError error)
{
    // The reconnect flag is cleared and the error stored before endMatch marks the match ended.
    m_link.stop();
    setState(state().copyWith({.isReconnecting = false, .startError = error}));
    endMatch();
}

void NinjaMultiplayerController::endMatch()
{
    // Makes repeated endings harmless, for example a forfeit after a timeout.
    if (state().status == NinjaMatchStatus::ended)
        return;
    // Cleanup comes before the status change, so after endMatch the game no longer follows the
    // duel.
    coreCleanUp();
    m_life.finish();
    setState(state().copyWith({.status = NinjaMatchStatus::ended}));
}

void NinjaMultiplayerController::coreCleanUp()
{
    m_link.release();
    m_opponentEventSubscription.cancel();
    m_opponentGestureSubscription.cancel();
    dropTimerLater(m_countdownTimer);
    dropTimerLater(m_matchClock);
}

void NinjaMultiplayerController::fullCleanUp()
{
    coreCleanUp();
    m_life.stop();
}

void NinjaMultiplayerController::resetController()
{
    // A full reset also leaves MatchLife, then returns to the initial data.
    fullCleanUp();
    m_life.leave();
    setState(kInitialNinjaMultiplayerData);
}

// ---- the bound game ---------------------------------------------------------------------------------------

void NinjaMultiplayerController::bindGame(NumberNinjaGame *game)
{
    // Wraps a member handler so that it runs only while mounted. The variadic lambda fits both the
    // one-argument answer handlers and the argument-free game-over handler.
    auto guarded = [this](auto handler) {
        return [this, handler](const auto &...value) {
            if (isMounted())
                (this->*handler)(value...);
        };
    };
    // A game bound in the middle of play starts on the remaining match time; before play it waits
    // in ready.
    const bool playing = state().status == NinjaMatchStatus::playing;
    m_link.bind(game, playing ? std::optional<double>(state().matchTimer) : std::nullopt,
                {.correct = guarded(&NinjaMultiplayerController::onCorrectAnswer),
                 .wrong = guarded(&NinjaMultiplayerController::onWrongAnswer),
                 .missed = guarded(&NinjaMultiplayerController::onMissedAnswer),
                 .powerUp = guarded(&NinjaMultiplayerController::onPowerUpActivated),
                 .over = guarded(&NinjaMultiplayerController::onGameOver)});
}

void NinjaMultiplayerController::onCorrectAnswer(const GameEvent &event)
{
    const int points = event.points.value_or(0);
    // The tally is updated before the send, so the event carries the new figures that
    // sendLocalEvent reads from state().
    updateLocalState({.scoreDelta = points, .combo = event.combo.value_or(0), .hits = 1});
    sendLocalEvent([points](MultiplayerEventFields f) { return MultiplayerHitEvent{std::move(f), points}; });
}

void NinjaMultiplayerController::onWrongAnswer(const GameEvent &event)
{
    // The event's points are added as they come, the score staying within 0..kMaxScore, and the
    // combo resets.
    updateLocalState({.scoreDelta = event.points.value_or(0), .combo = 0, .misses = 1});
    sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerWrongEvent{std::move(f)}; });
}

void NinjaMultiplayerController::onMissedAnswer(const GameEvent &event)
{
    // Missing lives count as 3; a miss changes no score.
    updateLocalState({.combo = 0, .lives = event.lives.value_or(3), .misses = 1});
    sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerMissEvent{std::move(f)}; });
}

void NinjaMultiplayerController::onPowerUpActivated(const GameEvent &event)
{
    if (!event.powerUp)
        return;
    const QString name = powerUpTypeName(*event.powerUp);
    if (state().playerState) {
        // Duplicate names are kept: two activations add two entries, and each expiry removes only
        // one of them.
        QStringList active = state().playerState->activePowerUps;
        active << name;
        setState(state().copyWith({.playerState = state().playerState->copyWith({.activePowerUps = active})}));
        // The duration is cut to whole seconds, so 4.9 gives 4. It is 5 when absent, and a
        // negative value waits 0 seconds.
        const int seconds = event.duration ? static_cast<int>(std::trunc(*event.duration)) : 5;
        m_life.later(std::chrono::seconds(std::max(seconds, 0)), [this, name] {
            if (!state().playerState)
                return;
            QStringList remaining = state().playerState->activePowerUps;
            remaining.removeOne(name);
            setState(state().copyWith({.playerState = state().playerState->copyWith({.activePowerUps = remaining})}));
        });
    }
    // sendLocalEvent sends nothing without a match and a tally.
    sendLocalEvent([name](MultiplayerEventFields f) { return MultiplayerPowerUpEvent{std::move(f), name}; });
}

void NinjaMultiplayerController::onGameOver()
{
    // The game's lives as it ended: 0 after the last one, else what it still had when its own time ran out.
    updateLocalState({.lives = m_link.lives()});
    sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerGameOverEvent{std::move(f)}; });
}

void NinjaMultiplayerController::updateLocalState(const NinjaMultiplayerStrategy::LocalChange &change)
{
    // Without a local tally, the change is ignored, and so is its lives check.
    if (!state().playerState)
        return;
    setState(m_strategy.withLocalChange(state(), change, m_deps.now()));
    // After every local change the lives may decide the duel.
    if (NinjaMultiplayerStrategy::livesEndIt(state()))
        endMatch();
}

void NinjaMultiplayerController::sendLocalEvent(const std::function<MultiplayerGameEvent(MultiplayerEventFields)> &make)
{
    const NinjaMultiplayerData &s = state();
    // The figures sent are the current tally's, so callers must update the tally before they send.
    if (!s.match || !s.playerState)
        return;
    m_deps.repository->sendGameEvent(s.match->matchId, make({.playerId = s.playerState->playerId,
                                                             .timestamp = m_deps.now(),
                                                             .currentScore = s.playerState->score,
                                                             .currentCombo = s.playerState->comboMultiplier,
                                                             .currentLives = s.playerState->livesRemaining}));
}

void NinjaMultiplayerController::sendGesture(const QString &gesture)
{
    m_life.sendGesture(gesture);
}

void NinjaMultiplayerController::forfeitMatch()
{
    m_life.forfeit();
}

// ---- the opponent -----------------------------------------------------------------------------------------

void NinjaMultiplayerController::onOpponentEvent(const MultiplayerGameEvent &event)
{
    // Opponent events that arrive during the countdown or after the end are ignored.
    if (state().status != NinjaMatchStatus::playing)
        return;
    setState(m_strategy.withRelayed(state(), event));
    if (NinjaMultiplayerStrategy::livesEndIt(state()))
        endMatch();
}

void NinjaMultiplayerController::onResumeState(const DuelResumeSnapshot &snapshot)
{
    const double localTime = state().matchTimer;
    const double chosen = NinjaMultiplayerStrategy::resumedSeconds(localTime, snapshot.serverSeconds);
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Re-hydrated state from authoritative snapshot (server timer %1 s, "
                                "local %2 s, going on with %3 s).")
                     .arg(snapshot.serverSeconds ? QString::number(*snapshot.serverSeconds) : QStringLiteral("none"))
                     .arg(localTime)
                     .arg(chosen));
    NinjaMultiplayerData next = state().copyWith(
        {.status = NinjaMatchStatus::playing, .matchTimer = chosen, .isReconnecting = false});
    // The snapshot's tallies replace both of the current tallies whole.
    next.playerState = snapshot.local;
    next.opponentState = snapshot.opponent;
    setState(std::move(next));

    // The clock restarts only with time left; its new baseline keeps the time spent away from
    // being drained.
    if (state().matchTimer > 0)
        startMatchClock();
    m_link.resume(state().playerState, state().matchTimer);
}

void NinjaMultiplayerController::onResults(const QJsonObject &data)
{
    // Results that arrive before a match exists are ignored.
    if (!state().match)
        return;
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Server authoritative match end received."));
    const DuelResults results =
        readDuelResults(data, state().playerState, state().opponentState);
    NinjaMultiplayerData next = state();
    // An earlier winner is kept when the results name none.
    if (results.winnerId)
        next.matchWinnerId = results.winnerId;
    next.playerState = results.local;
    next.opponentState = results.opponent;
    setState(std::move(next));
    // With time still on the clock, the results wait; when they name a winner, onClockEnded sees
    // it and ends the match after kTheatricalPause.
    if (state().matchTimer > 0) {
        AppLogger::i(QStringLiteral("NinjaMultiplayer: Timer still running (%1s). Queuing results to allow Time's Up animation.")
                         .arg(state().matchTimer));
        return;
    }
    m_life.later(kTheatricalPause, [this] { endMatch(); });
}
