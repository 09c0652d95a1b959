#include "app/features/games/raduza_dired/presentation/controllers/ninja_multiplayer_controller.h"

#include "app/core/services/app_clock.h"
#include "app/core/services/live_match_events.h"
#include "app/core/services/play_recorder.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"
#include "app/features/games/raduza_dired/domain/ninja_multiplayer_repository.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/platform/timer_factory.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kResumeEvent = QStringLiteral("ninja:resume");
const QString kForfeitEvent = QStringLiteral("ninja:forfeit");
const QString kResumeState = QStringLiteral("ninja:resume_state");
const QString kResumeFailed = QStringLiteral("ninja:resume_failed");
const QString kMatchResults = QStringLiteral("ninja:match_results");
const QString kMatchAborted = QStringLiteral("match_aborted");
const QStringList kOpponentForfeits{QStringLiteral("match_forfeited"), QStringLiteral("forfeit"),
                                    QStringLiteral("ninja:forfeit"), QStringLiteral("ninja:match_forfeited")};

int tallyInteger(const std::optional<qint64> &value, int current)
{
    if (!value)
        return current;
    return json_fields::clampedInt(*value);
}

// A resume snapshot's tally over ours; only the figures it names change. Strict integers: 12.5 throws.
PlayerGameState resumedTally(const PlayerGameState &tally, const std::optional<QJsonObject> &snapshot)
{
    if (!snapshot)
        return tally;
    const QJsonObject &s = *snapshot;
    return tally.copyWith({.score = tallyInteger(json_fields::optionalInteger(s, QStringLiteral("score")), tally.score),
                           .comboMultiplier = tallyInteger(json_fields::optionalInteger(s, QStringLiteral("combo")),
                                                           tally.comboMultiplier),
                           .livesRemaining = tallyInteger(json_fields::optionalInteger(s, QStringLiteral("lives")),
                                                          tally.livesRemaining),
                           .totalHits = tallyInteger(json_fields::optionalInteger(s, QStringLiteral("hits")), tally.totalHits),
                           .totalMisses = tallyInteger(json_fields::optionalInteger(s, QStringLiteral("misses")),
                                                       tally.totalMisses)});
}

// The results' line for this tally's player (the first of p1, p2 that names it), over the tally.
PlayerGameState finalTally(const PlayerGameState &tally, const QJsonObject &data)
{
    for (const QString &key : {QStringLiteral("p1"), QStringLiteral("p2")}) {
        const QJsonValue line = data.value(key);
        if (!line.isObject() || line.toObject().value(QStringLiteral("userId")).toString() != tally.playerId
            || !line.toObject().value(QStringLiteral("userId")).isString())
            continue;
        const QJsonObject o = line.toObject();
        return tally.copyWith(
            {.score = tallyInteger(json_fields::optionalTruncatedInteger(o, QStringLiteral("score")), tally.score),
             .totalHits = tallyInteger(json_fields::optionalTruncatedInteger(o, QStringLiteral("hits")), tally.totalHits),
             .totalMisses = tallyInteger(json_fields::optionalTruncatedInteger(o, QStringLiteral("misses")),
                                         tally.totalMisses)});
    }
    return tally;
}

} // namespace

NinjaMultiplayerController::NinjaMultiplayerController(Dependencies dependencies, QObject *parent)
    : Notifier<NinjaMultiplayerData>(kInitialNinjaMultiplayerData, parent), m_deps(std::move(dependencies)),
      m_resume(m_deps.service, kResumeState, kResumeFailed, resumeHooks())
{
}

LiveMatchResume::Hooks NinjaMultiplayerController::resumeHooks()
{
    return {.isLive = [this] { return isMounted(); },
            .onLost = [this] { onConnectionLost(); },
            .onBack =
                [this] {
                    if (state().isReconnecting && state().status != NinjaMatchStatus::ended)
                        m_resume.request();
                },
            .sendRequest =
                [this] {
                    const auto &match = state().match;
                    m_deps.service->send(kResumeEvent,
                                         QJsonObject{{QStringLiteral("matchId"), match ? QJsonValue(match->matchId)
                                                                                      : QJsonValue(QJsonValue::Null)}});
                },
            .isDecided = [this] { return state().status == NinjaMatchStatus::ended; },
            .matchId = [this] { return state().match ? std::optional(state().match->matchId) : std::nullopt; },
            .readSnapshot = [this](const QJsonObject &data) { return readResumeState(data); },
            .onFailed = [this](const std::optional<QString> &reason) { onResumeFailed(reason); },
            .onUnreadable = {}};
}

NinjaMultiplayerController::~NinjaMultiplayerController()
{
    m_mounted.reset();
    fullCleanUp();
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
    fullCleanUp();
    m_resume.followConnection();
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
    if (!mounted || !isMounted()) {
        m_starting = false;
        co_return;
    }
    if (failure) {
        const MatchStartError error = MatchStartError::fromStartFailure(failure, m_deps.service->state());
        AppLogger::w(QStringLiteral("NinjaMultiplayer: start failed: %1").arg(exceptionText(failure)));
        setState(state().copyWith({.startError = error}));
        setGameSession([](const GameSession &s) { return s.copyWith({.status = GameStatus::gameOver}); });
        coreCleanUp();
        m_starting = false;
        co_return;
    }

    m_abortSubscription = LiveMatchEvents::listen(*m_deps.service, {kMatchAborted}, match->matchId,
                                                    [this](const QJsonObject &envelope) {
                                                        // After the end an abort would turn the results
                                                        // into a failed start.
                                                        if (!isMounted() || state().status == NinjaMatchStatus::ended)
                                                            return;
                                                        endWithoutResult(MatchStartError::fromReason(
                                                            json_fields::optionalText(LiveMatchEvents::dataOf(envelope),
                                                                                      QStringLiteral("reason"))));
                                                    });
    const QDateTime now = m_deps.now();
    setState(state().copyWith({.status = NinjaMatchStatus::countdown,
                               .match = *match,
                               .playerState = PlayerGameState::initial(localId, now),
                               .opponentState = PlayerGameState::initial(match->opponentId, now)}));
    startCountdown();
    installMatchListeners(*match);
    m_starting = false;
}

void NinjaMultiplayerController::installMatchListeners(const MultiplayerMatch &match)
{
    const VantrelWsService &service = *m_deps.service;
    m_resume.listenForAnswers();
    m_forfeitSubscription = LiveMatchEvents::listen(service, kOpponentForfeits, match.matchId, [this](const QJsonObject &) {
        if (isMounted())
            onOpponentForfeit();
    });
    m_resultsSubscription = LiveMatchEvents::listen(service, {kMatchResults}, match.matchId,
                                                      [this](const QJsonObject &envelope) {
                                                          if (isMounted())
                                                              onResults(envelope);
                                                      });
    m_opponentConnectionSubscription = LiveMatchEvents::listen(
        service, {LiveMatchEvents::kPlayerReconnecting, LiveMatchEvents::kPlayerReconnected}, std::nullopt,
        [this](const QJsonObject &envelope) {
            if (isMounted())
                onOpponentConnection(envelope);
        });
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
    m_opponentGestureSubscription = m_deps.repository->subscribeToOpponentGestures([this](const QString &gesture) {
        if (isMounted())
            onOpponentGesture(gesture);
    });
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
    pauseGameLoop();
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
    m_resume.clearPending();
    // Neither is waited for; the recording holds its own recorder.
    if (const std::shared_ptr<PlayRecorder> recorder = m_deps.recorder) {
        spawnGuarded([recorder]() -> QCoro::Task<void> {
            auto record = recorder->recordPlay();
            co_await std::move(record);
        });
        recorder->requestSync();
    }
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
    m_resume.stop();
    m_forfeitSubscription.cancel();
    m_resultsSubscription.cancel();
    m_opponentConnectionSubscription.cancel();
    m_abortSubscription.cancel();
}

void NinjaMultiplayerController::resetController()
{
    fullCleanUp();
    m_resume.clearPending();
    setState(kInitialNinjaMultiplayerData);
}

// ---- the bound game ---------------------------------------------------------------------------------------

void NinjaMultiplayerController::setGameSession(const std::function<GameSession(const GameSession &)> &change)
{
    if (m_game)
        m_game->setSession(change(m_game->session()));
}

void NinjaMultiplayerController::pauseGameLoop()
{
    if (m_game)
        m_game->loop().pause();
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

// ---- gestures ---------------------------------------------------------------------------------------------

void NinjaMultiplayerController::sendGesture(const QString &gesture)
{
    if (!state().match)
        return;
    const std::chrono::milliseconds now = m_deps.clock->elapsed();
    if (m_lastGestureAt && now - *m_lastGestureAt < kGestureSpacing)
        return;
    m_lastGestureAt = now;
    setState(state().copyWith({.playerGesture = gesture}));
    m_deps.repository->sendGesture(state().match->matchId, gesture);
    const int mine = ++m_playerGestureCount;
    later(kGestureShown, [this, mine] {
        if (mine == m_playerGestureCount)
            setState(state().copyWith({.clearPlayerGesture = true}));
    });
}

void NinjaMultiplayerController::onOpponentGesture(const QString &gesture)
{
    setState(state().copyWith({.opponentGesture = gesture}));
    const int mine = ++m_opponentGestureCount;
    later(kGestureShown, [this, mine] {
        if (mine == m_opponentGestureCount)
            setState(state().copyWith({.clearOpponentGesture = true}));
    });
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

void NinjaMultiplayerController::onOpponentConnection(const QJsonObject &envelope)
{
    const auto &match = state().match;
    if (!match || state().status == NinjaMatchStatus::ended)
        return;
    const std::optional<QString> me = m_deps.sessionUserId ? m_deps.sessionUserId() : std::nullopt;
    if (!LiveMatchEvents::isAboutOpponent(envelope, match->matchId, me))
        return;
    if (envelope.value(QStringLiteral("event")).toString() == LiveMatchEvents::kPlayerReconnecting) {
        AppLogger::i(QStringLiteral("NinjaMultiplayer: Opponent disconnected, showing banner..."));
        setState(state().copyWith({.isOpponentReconnecting = true}));
        return;
    }
    if (!state().isOpponentReconnecting) {
        AppLogger::i(QStringLiteral("NinjaMultiplayer: Ignoring redundant player_reconnected event."));
        return;
    }
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Opponent successfully reconnected! Requesting true server state..."));
    setState(state().copyWith({.isOpponentReconnecting = false}));
    m_resume.request();
}

void NinjaMultiplayerController::onOpponentForfeit()
{
    if (!state().match || state().status == NinjaMatchStatus::ended)
        return;
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Opponent forfeited."));
    setState(state().copyWith({.opponentForfeited = true}));
    setGameSession([](const GameSession &s) { return s.copyWith({.status = GameStatus::gameOver}); });
    endMatch();
}

void NinjaMultiplayerController::forfeitMatch()
{
    const NinjaMultiplayerData &s = state();
    if (!s.match || s.status == NinjaMatchStatus::ended || s.opponentForfeited)
        return;
    m_deps.service->send(kForfeitEvent, QJsonObject{{QStringLiteral("matchId"), s.match->matchId}});
    setState(state().copyWith({.playerForfeited = true}));
    endMatch();
}

// ---- connection and resume --------------------------------------------------------------------------------

void NinjaMultiplayerController::onConnectionLost()
{
    const NinjaMultiplayerData &s = state();
    if (s.startError || s.status == NinjaMatchStatus::ended)
        return;
    if (s.status == NinjaMatchStatus::searching) {
        AppLogger::w(QStringLiteral("NinjaGame: Disconnected during search. Aborting."));
        setState(s.copyWith({.connectionLostError = true}));
        coreCleanUp();
        return;
    }
    setState(s.copyWith({.isReconnecting = true}));
}

void NinjaMultiplayerController::onResumeFailed(const std::optional<QString> &reason)
{
    if (MatchStartError::isNotCounted(reason)) {
        endWithoutResult(MatchStartError::fromReason(reason));
        return;
    }
    AppLogger::w(QStringLiteral("NinjaGame: Resume failed (session expired). Forcing defeat."));
    setState(state().copyWith({.playerForfeited = true, .isReconnecting = false}));
    endMatch();
}

std::function<void()> NinjaMultiplayerController::readResumeState(const QJsonObject &data)
{
    // Read everything before changing anything: a snapshot that does not read leaves the state as it was.
    const QJsonValue seconds = data.value(QStringLiteral("secondsRemaining"));
    if (!seconds.isUndefined() && !seconds.isNull() && !seconds.isDouble())
        throw JsonTypeException(QStringLiteral("secondsRemaining is not a number"));
    std::optional<PlayerGameState> local = state().playerState;
    std::optional<PlayerGameState> opponent = state().opponentState;
    const auto selfTally = json_fields::optionalObject(data, QStringLiteral("selfTally"));
    const auto opponentTally = json_fields::optionalObject(data, QStringLiteral("opponentTally"));
    if (local)
        local = resumedTally(*local, selfTally);
    if (opponent)
        opponent = resumedTally(*opponent, opponentTally);
    const std::optional<double> serverSeconds = seconds.isDouble() ? std::optional(seconds.toDouble()) : std::nullopt;
    return [this, local = std::move(local), opponent = std::move(opponent), serverSeconds] {
        onResumeState(local, opponent, serverSeconds);
    };
}

void NinjaMultiplayerController::onResumeState(const std::optional<PlayerGameState> &local,
                                               const std::optional<PlayerGameState> &opponent,
                                               std::optional<double> serverSeconds)
{
    const double localTime = state().matchTimer;
    const double serverTime = serverSeconds.value_or(localTime);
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
    next.playerState = local;
    next.opponentState = opponent;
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
    const QJsonObject data = LiveMatchEvents::dataOf(envelope);
    AppLogger::i(QStringLiteral("NinjaMultiplayer: Server authoritative match end received."));
    NinjaMultiplayerData next = state();
    if (const std::optional<QString> winner = json_fields::lenientText(data, QStringLiteral("winnerId")))
        next.matchWinnerId = *winner;
    if (next.playerState)
        next.playerState = finalTally(*next.playerState, data);
    if (next.opponentState)
        next.opponentState = finalTally(*next.opponentState, data);
    setState(std::move(next));
    if (state().matchTimer > 0) {
        AppLogger::i(QStringLiteral("NinjaMultiplayer: Timer still running (%1s). Queuing results to allow Time's Up animation.")
                         .arg(state().matchTimer));
        return;
    }
    later(kTheatricalPause, [this] { endMatch(); });
}
