#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"

#include "app/core/services/app_clock.h"
#include "app/core/services/live_match_events.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/features/games/raduza_dired/domain/ninja_multiplayer_repository.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/platform/timer_factory.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kMatchResults = QStringLiteral("ninja:match_results");
const QStringList kOpponentForfeits{QStringLiteral("match_forfeited"), QStringLiteral("forfeit"),
                                    QStringLiteral("ninja:forfeit"), QStringLiteral("ninja:match_forfeited")};

} // namespace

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
    return {.isLive = [this] { return isMounted(); },
            .isDecided = [this] { return state().status == NinjaMatchStatus::ended; },
            .flags = [this] { return LiveMatchFlags::of(state()); },
            .setFlags = [this](const LiveMatchFlags &flags) { setState(flags.writtenTo(state())); },
            .readSnapshot =
                [this](const QJsonObject &data) -> std::function<void()> {
                    // Read before anything changes: a snapshot that does not read leaves the state as it was.
                    DuelResumeSnapshot snapshot = readDuelResumeSnapshot(data, state().playerState, state().opponentState);
                    return [this, snapshot = std::move(snapshot)] { onResumeState(snapshot); };
                },
            .onUnreadableSnapshot = {},
            .endByForfeit =
                [this](MatchLife::ForfeitBy by) {
                    if (by == MatchLife::ForfeitBy::opponent)
                        setGameSession([](const GameSession &s) { return s.copyWith({.status = GameStatus::gameOver}); });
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
    m_mounted.reset();
    fullCleanUp();
}

void NinjaMultiplayerController::later(std::chrono::milliseconds delay, std::function<void()> action)
{
    m_deps.timers->singleShot(delay, this, [this, action = std::move(action)] {
        if (isMounted())
            action();
    });
}

// ---- start ------------------------------------------------------------------------------------------------

QCoro::Task<void> NinjaMultiplayerController::initializeMatch(QString matchId)
{
    if (m_starting || !isMounted())
        co_return;
    m_starting = true;
    coreCleanUp();
    m_life.begin();
    const QString localId = m_deps.sessionUserId ? m_deps.sessionUserId().value_or(QStringLiteral("unknown"))
                                                 : QStringLiteral("unknown");
    const LivenessToken alive = aliveToken();
    const LivenessToken mounted = m_mounted->token();
    const std::shared_ptr<NinjaMultiplayerRepository> repository = m_deps.repository;

    std::optional<MultiplayerMatch> match;
    std::exception_ptr failure;
    try {
        auto handshake = repository->acknowledgeMatchAndStart(matchId, localId);
        match = co_await std::move(handshake);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    m_starting = false;
    if (!mounted || !isMounted())
        co_return;
    if (failure) {
        setState(state().copyWith({.startError = m_life.startFailed(failure)}));
        setGameSession([](const GameSession &s) { return s.copyWith({.status = GameStatus::gameOver}); });
        coreCleanUp();
        m_life.stop();
        co_return;
    }
    const QDateTime now = m_deps.now();
    setState(state().copyWith({.status = NinjaMatchStatus::countdown,
                               .match = *match,
                               .playerState = PlayerGameState::initial(localId, now),
                               .opponentState = PlayerGameState::initial(match->opponentId, now)}));
    m_life.started(match->matchId);
    startCountdown();
    m_life.followOpponent();
    m_life.hold(LiveMatchEvents::listen(*m_deps.service, {kMatchResults}, match->matchId,
                                        [this](const QJsonObject &envelope) {
                                            if (isMounted())
                                                onResults(envelope);
                                        }));
}

// ---- countdown and clock ----------------------------------------------------------------------------------

void NinjaMultiplayerController::startCountdown()
{
    dropTimerLater(m_countdownTimer);
    setState(state().copyWith({.status = NinjaMatchStatus::countdown, .countdownSeconds = NinjaMultiplayerData::kCountdownFrom}));
    m_countdownTimer = m_deps.timers->createTimer();
    connect(m_countdownTimer.get(), &AppTimer::timeout, this, [this] {
        if (!isMounted()) {
            dropTimerLater(m_countdownTimer);
            return;
        }
        setState(m_strategy.onTick(state(), 100));
        if (state().status == NinjaMatchStatus::playing) {
            dropTimerLater(m_countdownTimer);
            startPlay();
        }
    });
    m_countdownTimer->start(kCountdownTick);
}

void NinjaMultiplayerController::startPlay()
{
    setState(state().copyWith({.status = NinjaMatchStatus::playing, .matchTimer = NinjaMultiplayerData::kMatchSeconds}));
    const double timeLeft = state().matchTimer;
    // The match clock ends play: the game's own timer starts from the match's time.
    setGameSession([timeLeft](const GameSession &s) {
        return s.copyWith({.timeLeft = timeLeft, .status = GameStatus::playing});
    });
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
    dropTimerLater(m_matchClock);
    m_lastClockTick = m_deps.clock->elapsed();
    m_matchClock = m_deps.timers->createTimer();
    connect(m_matchClock.get(), &AppTimer::timeout, this, [this] { onClockTick(); });
    m_matchClock->start(kClockTick);
}

void NinjaMultiplayerController::onClockTick()
{
    if (!isMounted()) {
        dropTimerLater(m_matchClock);
        return;
    }
    const std::chrono::milliseconds now = m_deps.clock->elapsed();
    setState(m_strategy.onTick(state(), (now - m_lastClockTick).count()));
    m_lastClockTick = now;
    if (state().matchTimer > 0)
        return;
    dropTimerLater(m_matchClock);
    onClockEnded();
}

void NinjaMultiplayerController::onClockEnded()
{
    setState(state().copyWith({.matchTimer = 0.0}));
    if (m_game)
        m_game->loop().pause();
    if (m_deps.service->state() != WsConnectionState::connected) {
        AppLogger::w(QStringLiteral("NinjaMultiplayer: Local timer ended while offline. Forcing end."));
        later(kTheatricalPause, [this] { endMatch(); });
        return;
    }
    if (state().playerState)
        sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerGameOverEvent{std::move(f)}; });
    if (!state().matchWinnerId) {
        later(kResultsTimeout, [this] {
            if (state().status != NinjaMatchStatus::playing)
                return;
            AppLogger::w(QStringLiteral("NinjaMultiplayer: Server match_ended timeout. Forcing local end."));
            endMatch();
        });
        return;
    }
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Time's Up! Results already queued. Waiting 2s for theatrical effect."));
    later(kTheatricalPause, [this] { endMatch(); });
}

// ---- endings ----------------------------------------------------------------------------------------------

void NinjaMultiplayerController::checkMatchEnd()
{
    const NinjaMultiplayerData &s = state();
    const int myLives = s.playerState ? s.playerState->livesRemaining : 3;
    const int theirLives = s.opponentState ? s.opponentState->livesRemaining : 3;
    const int myScore = s.playerState ? s.playerState->score : 0;
    const int theirScore = s.opponentState ? s.opponentState->score : 0;
    if ((myLives <= 0 && theirLives <= 0) || (myLives <= 0 && myScore < theirScore))
        endMatch();
}

void NinjaMultiplayerController::endWithoutResult(MatchStartError error)
{
    setGameSession([](const GameSession &s) { return s.copyWith({.status = GameStatus::gameOver}); });
    setState(state().copyWith({.isReconnecting = false, .startError = error}));
    endMatch();
}

void NinjaMultiplayerController::endMatch()
{
    if (state().status == NinjaMatchStatus::ended)
        return;
    coreCleanUp();
    m_life.finish();
    setState(state().copyWith({.status = NinjaMatchStatus::ended}));
}

void NinjaMultiplayerController::coreCleanUp()
{
    m_game = nullptr;
    m_opponentEventSubscription.cancel();
    m_opponentGestureSubscription.cancel();
    m_gameSubscriptions.clear();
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
    fullCleanUp();
    m_life.leave();
    setState(kInitialNinjaMultiplayerData);
}

// ---- the bound game ---------------------------------------------------------------------------------------

void NinjaMultiplayerController::setGameSession(const std::function<GameSession(const GameSession &)> &change)
{
    if (m_game)
        m_game->setSession(change(m_game->session()));
}

void NinjaMultiplayerController::bindGame(NumberNinjaGame *game)
{
    m_game = game;
    m_gameSubscriptions.clear();
    if (!game)
        return;
    if (state().status == NinjaMatchStatus::playing) {
        const double timeLeft = state().matchTimer;
        setGameSession([timeLeft](const GameSession &s) {
            return s.copyWith({.timeLeft = timeLeft, .status = GameStatus::playing});
        });
    } else {
        setGameSession([](const GameSession &s) { return s.copyWith({.status = GameStatus::ready}); });
    }
    auto guarded = [this](auto handler) {
        return [this, handler](const auto &value) {
            if (isMounted())
                (this->*handler)(value);
        };
    };
    m_gameSubscriptions.push_back(game->onCorrectAnswer().listen(guarded(&NinjaMultiplayerController::onCorrectAnswer)));
    m_gameSubscriptions.push_back(game->onWrongAnswer().listen(guarded(&NinjaMultiplayerController::onWrongAnswer)));
    m_gameSubscriptions.push_back(game->onMissedAnswer().listen(guarded(&NinjaMultiplayerController::onMissedAnswer)));
    m_gameSubscriptions.push_back(
        game->onPowerUpActivated().listen(guarded(&NinjaMultiplayerController::onPowerUpActivated)));
    m_gameSubscriptions.push_back(game->onGameOver().listen([this](const NinjaGameResult &) {
        if (isMounted())
            onGameOver();
    }));
}

void NinjaMultiplayerController::onCorrectAnswer(const GameEvent &event)
{
    const int points = event.points.value_or(0);
    updateLocalState(points, event.combo.value_or(0), std::nullopt, 1, 0);
    sendLocalEvent([points](MultiplayerEventFields f) { return MultiplayerHitEvent{std::move(f), points}; });
}

void NinjaMultiplayerController::onWrongAnswer(const GameEvent &event)
{
    updateLocalState(event.points.value_or(0), 0, std::nullopt, 0, 1);
    sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerWrongEvent{std::move(f)}; });
}

void NinjaMultiplayerController::onMissedAnswer(const GameEvent &event)
{
    updateLocalState(0, 0, event.lives.value_or(3), 0, 1);
    sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerMissEvent{std::move(f)}; });
}

void NinjaMultiplayerController::onPowerUpActivated(const GameEvent &event)
{
    if (!event.powerUp)
        return;
    const QString name = powerUpTypeName(*event.powerUp);
    if (state().playerState) {
        QStringList active = state().playerState->activePowerUps;
        active << name;
        setState(state().copyWith({.playerState = state().playerState->copyWith({.activePowerUps = active})}));
        const int seconds = event.duration ? static_cast<int>(std::trunc(*event.duration)) : 5;
        later(std::chrono::seconds(std::max(seconds, 0)), [this, name] {
            if (!state().playerState)
                return;
            QStringList remaining = state().playerState->activePowerUps;
            remaining.removeOne(name);
            setState(state().copyWith({.playerState = state().playerState->copyWith({.activePowerUps = remaining})}));
        });
    }
    sendLocalEvent([name](MultiplayerEventFields f) { return MultiplayerPowerUpEvent{std::move(f), name}; });
}

void NinjaMultiplayerController::onGameOver()
{
    // The game's lives as it ended: 0 after the last one, else what it still had when its own time ran out.
    const int lives = m_game ? m_game->session().lives : 0;
    updateLocalState(0, std::nullopt, lives, 0, 0);
    sendLocalEvent([](MultiplayerEventFields f) { return MultiplayerGameOverEvent{std::move(f)}; });
}

void NinjaMultiplayerController::updateLocalState(int scoreDelta, std::optional<int> combo, std::optional<int> lives,
                                                  int hits, int misses)
{
    const auto &local = state().playerState;
    if (!local)
        return;
    const int score = std::clamp(local->score + scoreDelta, 0, kMaxScore);
    const MultiplayerHitEvent change{{.playerId = local->playerId,
                                      .timestamp = m_deps.now(),
                                      .currentScore = score,
                                      .currentCombo = combo.value_or(local->comboMultiplier),
                                      .currentLives = lives.value_or(local->livesRemaining)},
                                     scoreDelta};
    NinjaMultiplayerData next = m_strategy.onAction(state(), NinjaGameEventAction{change});
    next.playerState = next.playerState->copyWith(
        {.totalHits = next.playerState->totalHits + hits, .totalMisses = next.playerState->totalMisses + misses});
    setState(std::move(next));
    checkMatchEnd();
}

void NinjaMultiplayerController::sendLocalEvent(const std::function<MultiplayerGameEvent(MultiplayerEventFields)> &make)
{
    const NinjaMultiplayerData &s = state();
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
    if (state().status != NinjaMatchStatus::playing)
        return;
    const QString localId = state().playerState ? state().playerState->playerId : QString();
    NinjaMultiplayerData next = m_strategy.onAction(state(), NinjaWebSocketEventAction{event, localId});
    const MultiplayerEventFields &fields = eventFields(event);
    // Counts belong to the opponent's own events; an echo of ours counts nothing for them.
    if (next.opponentState && fields.playerId != localId) {
        const bool hit = std::holds_alternative<MultiplayerHitEvent>(event);
        const bool miss = std::holds_alternative<MultiplayerWrongEvent>(event)
                          || std::holds_alternative<MultiplayerMissEvent>(event);
        next.opponentState = next.opponentState->copyWith({.totalHits = next.opponentState->totalHits + (hit ? 1 : 0),
                                                           .totalMisses = next.opponentState->totalMisses + (miss ? 1 : 0),
                                                           .timestamp = fields.timestamp});
    }
    setState(std::move(next));
    checkMatchEnd();
}

void NinjaMultiplayerController::onResumeState(const DuelResumeSnapshot &snapshot)
{
    const double localTime = state().matchTimer;
    const double serverTime = snapshot.serverSeconds.value_or(localTime);
    double chosen = localTime;
    if (std::abs(serverTime - localTime) > kSnapSeconds) {
        chosen = std::max(0.0, serverTime);
        AppLogger::w(QStringLiteral("NinjaMultiplayer: Server timer (%1) differs heavily from local (%2). Snapping to server.")
                         .arg(serverTime)
                         .arg(localTime));
    } else {
        AppLogger::i(QStringLiteral("NinjaMultiplayer: Ignoring server timer (%1) and trusting local timer (%2) to prevent "
                                    "lag jump.")
                         .arg(serverTime)
                         .arg(localTime));
    }
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Re-hydrated state from authoritative snapshot."));
    NinjaMultiplayerData next = state().copyWith(
        {.status = NinjaMatchStatus::playing, .matchTimer = chosen, .isReconnecting = false});
    next.playerState = snapshot.local;
    next.opponentState = snapshot.opponent;
    setState(std::move(next));

    if (m_game && state().matchTimer > 0)
        m_game->loop().resume();
    if (state().matchTimer > 0)
        startMatchClock();
    if (state().playerState) {
        const PlayerGameState tally = *state().playerState;
        const double timeLeft = state().matchTimer;
        setGameSession([tally, timeLeft](const GameSession &s) {
            GameSession next = s.copyWith({.score = tally.score, .combo = tally.comboMultiplier, .lives = tally.livesRemaining});
            // Play goes on only while lives remain, on the match's time.
            if (tally.livesRemaining > 0 && timeLeft > 0)
                next = next.copyWith({.timeLeft = timeLeft, .status = GameStatus::playing});
            return next;
        });
    }
}

void NinjaMultiplayerController::onResults(const QJsonObject &envelope)
{
    if (!state().match)
        return;
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Server authoritative match end received."));
    const DuelResults results =
        readDuelResults(LiveMatchEvents::dataOf(envelope), state().playerState, state().opponentState);
    NinjaMultiplayerData next = state();
    if (results.winnerId)
        next.matchWinnerId = results.winnerId;
    next.playerState = results.local;
    next.opponentState = results.opponent;
    setState(std::move(next));
    if (state().matchTimer > 0) {
        AppLogger::i(QStringLiteral("NinjaMultiplayer: Timer still running (%1s). Queuing results to allow Time's Up animation.")
                         .arg(state().matchTimer));
        return;
    }
    later(kTheatricalPause, [this] { endMatch(); });
}
