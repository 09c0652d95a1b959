#pragma once

#include "app/core/services/match_life.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/raduza_dired/data/duel_server_tallies.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_strategy.h"
#include "app/features/games/raduza_dired/presentation/controllers/duel_game_link.h"

#include <QDateTime>
#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppClock;
class AppTimer;
class NinjaMultiplayerRepository;
class PlayRecorder;
class TimerFactory;
class VantrelWsService;

// One Raduza Dired duel on this computer: the start handshake, the countdown, the match clock, the local and
// the opponent's tallies, what the server's resume and results mean for them. The match's life (connections,
// resume requests, forfeits, aborts, gestures, the recorded finish) is MatchLife's. Durations run on the
// monotonic clock; the stamp clock only dates events.
class NinjaMultiplayerController final : public Notifier<NinjaMultiplayerData> {
public:
    static constexpr std::chrono::milliseconds kCountdownTick{1000};
    static constexpr std::chrono::milliseconds kClockTick{100};
    static constexpr std::chrono::milliseconds kTheatricalPause{2000};
    static constexpr std::chrono::milliseconds kResultsTimeout{10000};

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
    NumberNinjaGame *boundGame() const { return m_link.game(); }

private:
    MatchLife::Game lifeHooks();
    // Local tally changes from the bound game.
    void onCorrectAnswer(const GameEvent &event);
    void onWrongAnswer(const GameEvent &event);
    void onMissedAnswer(const GameEvent &event);
    void onPowerUpActivated(const GameEvent &event);
    void onGameOver();
    void updateLocalState(const NinjaMultiplayerStrategy::LocalChange &change);
    void sendLocalEvent(const std::function<MultiplayerGameEvent(MultiplayerEventFields)> &make);
    // The opponent and the server.
    void onOpponentEvent(const MultiplayerGameEvent &event);
    void onResumeState(const DuelResumeSnapshot &snapshot);
    void onResults(const QJsonObject &data);

    void startCountdown();
    void startPlay();
    void startMatchClock();
    void onClockTick();
    void onClockEnded();
    void endWithoutResult(MatchStartError error);
    void endMatch();
    void coreCleanUp();
    void fullCleanUp();


    Dependencies m_deps;
    NinjaMultiplayerStrategy m_strategy;
    bool m_starting = false;
    DuelGameLink m_link;
    std::chrono::milliseconds m_lastClockTick{0};
    std::unique_ptr<AppTimer> m_countdownTimer;
    std::unique_ptr<AppTimer> m_matchClock;

    // The match's life from the start; its listeners (and the results') end with the full clean-up.
    MatchLife m_life;
    // Installed when play starts and by bindGame, ended by the core clean-up.
    Subscription m_opponentEventSubscription;
    Subscription m_opponentGestureSubscription;
    // Mounted while set: every tick, listener and delayed action checks it first.
    std::unique_ptr<LivenessGuard> m_mounted = std::make_unique<LivenessGuard>();
};
