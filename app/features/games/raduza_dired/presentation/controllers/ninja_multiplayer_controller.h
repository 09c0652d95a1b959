#pragma once

#include "app/core/services/live_match_resume.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_strategy.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppClock;
class AppTimer;
class NinjaMultiplayerRepository;
class NumberNinjaGame;
class PlayRecorder;
class TimerFactory;
class VantrelWsService;
struct GameEvent;
struct GameSession;

// One Raduza Dired duel on this computer: the start handshake, the countdown, the match clock, the local and
// the opponent's tallies, gestures, either side's lost connection and the server's resume, forfeits and the
// results. Durations run on the monotonic clock; the stamp clock only dates events.
class NinjaMultiplayerController final : public Notifier<NinjaMultiplayerData> {
public:
    static constexpr std::chrono::milliseconds kCountdownTick{1000};
    static constexpr std::chrono::milliseconds kClockTick{100};
    static constexpr std::chrono::milliseconds kGestureShown{3000};
    static constexpr std::chrono::milliseconds kGestureSpacing{3000};
    static constexpr std::chrono::milliseconds kTheatricalPause{2000};
    static constexpr std::chrono::milliseconds kResultsTimeout{10000};
    static constexpr int kMaxScore = 99999;
    static constexpr double kSnapSeconds = 5.0;

    struct Dependencies {
        std::shared_ptr<NinjaMultiplayerRepository> repository;
        std::shared_ptr<VantrelWsService> service;
        std::shared_ptr<TimerFactory> timers;
        // Durations: the match clock and gesture spacing.
        std::shared_ptr<AppClock> clock;
        // Stamps of events and tallies (network-corrected time).
        std::function<QDateTime()> now;
        // The session's user, read when needed.
        std::function<std::optional<QString>()> sessionUserId;
        // The day's play and the sync request at the end.
        std::shared_ptr<PlayRecorder> recorder;
    };

    explicit NinjaMultiplayerController(Dependencies dependencies, QObject *parent = nullptr);
    ~NinjaMultiplayerController() override;

    // Starts the duel of the match; a failure becomes startError. A call while one runs does nothing.
    QCoro::Task<void> initializeMatch(QString matchId);
    // Everything stops; the state is the initial one again.
    void resetController();
    // The game the screen runs for this duel; kept until the duel's play ends.
    void bindGame(NumberNinjaGame *game);
    void sendGesture(const QString &gesture);
    // The learner confirmed leaving a running duel.
    void forfeitMatch();
    // The provider went: nothing runs any more.
    void dispose();

    bool isMounted() const { return static_cast<bool>(m_mounted); }
    NumberNinjaGame *boundGame() const { return m_game; }

private:
    // Local tally changes from the bound game.
    void onCorrectAnswer(const GameEvent &event);
    void onWrongAnswer(const GameEvent &event);
    void onMissedAnswer(const GameEvent &event);
    void onPowerUpActivated(const GameEvent &event);
    void onGameOver();
    void updateLocalState(int scoreDelta, std::optional<int> combo, std::optional<int> lives, int hits, int misses);
    void sendLocalEvent(const std::function<MultiplayerGameEvent(MultiplayerEventFields)> &make);

    void installMatchListeners(const MultiplayerMatch &match);
    void startCountdown();
    void startPlay();
    void startMatchClock();
    void onClockTick();
    void onClockEnded();
    void checkMatchEnd();
    void endWithoutResult(MatchStartError error);
    void endMatch();
    void coreCleanUp();
    void fullCleanUp();
    LiveMatchResume::Hooks resumeHooks();

    void onConnectionLost();
    void onOpponentConnection(const QJsonObject &envelope);
    void onOpponentEvent(const MultiplayerGameEvent &event);
    void onOpponentGesture(const QString &gesture);
    void onResumeFailed(const std::optional<QString> &reason);
    // Reads a resume snapshot whole (it throws when any of it does not read) and gives what applies it.
    std::function<void()> readResumeState(const QJsonObject &data);
    void onResumeState(const std::optional<PlayerGameState> &local, const std::optional<PlayerGameState> &opponent,
                       std::optional<double> serverSeconds);
    void onOpponentForfeit();
    void onResults(const QJsonObject &envelope);

    void setGameSession(const std::function<GameSession(const GameSession &)> &change);
    void pauseGameLoop();
    // Runs `action` after `delay` while the controller is still mounted.
    void later(std::chrono::milliseconds delay, std::function<void()> action);

    Dependencies m_deps;
    NinjaMultiplayerStrategy m_strategy;
    bool m_starting = false;
    QPointer<NumberNinjaGame> m_game;
    std::optional<std::chrono::milliseconds> m_lastGestureAt;
    int m_playerGestureCount = 0;
    int m_opponentGestureCount = 0;
    std::chrono::milliseconds m_lastClockTick{0};
    std::unique_ptr<AppTimer> m_countdownTimer;
    std::unique_ptr<AppTimer> m_matchClock;

    // The connection's losses and returns and the resume's answers: followed from the start, ended by the
    // full clean-up.
    LiveMatchResume m_resume;
    // Installed by the start, ended by the full clean-up.
    Subscription m_forfeitSubscription;
    Subscription m_resultsSubscription;
    Subscription m_opponentConnectionSubscription;
    Subscription m_abortSubscription;
    // Installed when play starts and by bindGame, ended by the core clean-up.
    Subscription m_opponentEventSubscription;
    Subscription m_opponentGestureSubscription;
    std::vector<Subscription> m_gameSubscriptions;
    // Mounted while set: every tick, listener and delayed action checks it first.
    std::unique_ptr<LivenessGuard> m_mounted = std::make_unique<LivenessGuard>();
};
