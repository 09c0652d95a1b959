#pragma once

#include "app/core/services/match_life.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/notifier.h"
#include "app/features/games/maths_challenge/domain/models/maths_enums.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"
#include "app/features/games/maths_challenge/domain/strategies/maths_speed_race_strategy.h"

#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppTimer;
class MathsRepository;
struct RaceResumeSnapshot;

// One speed race on this computer: the start handshake, the countdowns, the server's race events through the
// race rules, the local question clock and answer lock, hints, and what a resume, a forfeit or an abort mean for
// the race. The match's life (connections, resume requests, forfeits, aborts, waves, the recorded finish) is
// MatchLife's. The server decides the race; this client counts the rounds it is told. Durations run on the
// monotonic clock.
class RaceGameController final : public Notifier<RaceGameData> {
public:
    static constexpr std::chrono::milliseconds kSecond{1000};
    static constexpr std::chrono::milliseconds kQuestionTime{30'000};
    static constexpr std::chrono::milliseconds kAnswerUnlock{3000};
    static constexpr std::chrono::milliseconds kFinishDelay{10'000};
    static constexpr int kMaxHints = 3;
    static constexpr int kRoundSeconds = 60;

    struct Dependencies {
        std::shared_ptr<MathsRepository> repository;
        std::shared_ptr<VantrelWsService> service;
        // The signed-in learner's uid: the local user record's, else the personal sign-in's; read when a round
        // ends, to label a winner named by user id.
        std::function<std::optional<QString>()> userId;
        // The answer stopwatch and the spacing of waves.
        std::shared_ptr<AppClock> clock;
        std::shared_ptr<TimerFactory> timers;
        // The session's user, read when the opponent's connection changes.
        std::function<std::optional<QString>()> sessionUserId;
        // The day's play and the sync request at the finish.
        std::shared_ptr<PlayRecorder> recorder;
        // Where the race's analytics events go; none: the application's analytics facade.
        std::function<void(const QString &name, const QVariantMap &parameters)> analytics;
    };

    explicit RaceGameController(Dependencies dependencies, QObject *parent = nullptr);
    ~RaceGameController() override;

    // Starts the race of the match; a failure becomes startError. A call while one runs does nothing.
    QCoro::Task<void> initializeMatch(QString matchId, std::optional<std::int64_t> seed);
    // The learner's option, or the question clock's time-out (""). Does nothing unless an open problem is
    // playing and unanswered.
    void submitAnswer(const QString &answer, SubmissionType submissionType = SubmissionType::answer);
    void useHint();
    void sendWaveGesture();
    // Forfeits a running race, then everything stops and the state is the initial one again.
    void resetGame();
    // The provider went: nothing runs any more and nothing is sent.
    void dispose();

    bool isMounted() const { return static_cast<bool>(m_mounted); }

private:
    MatchLife::Game lifeHooks();
    void installRaceSubscriptionsOnce();
    // Counts the countdown down with the race rules; `onPlaying` runs once they turn it into play.
    void startCountdown(std::function<void()> onPlaying);
    void startBreatherCountdown();
    void loadNextProblem(std::optional<MathProblem> override);
    void startQuestionClock();
    void finishMatch();
    void cleanUp();

    void onRaceEvent(const SpeedRaceEvent &event);
    void handleRaceEvent(const SpeedRaceEvent &event);
    void onRoundComplete(const QString &label);
    void onForfeit(MatchLife::ForfeitBy by);
    void onResumeState(const RaceResumeSnapshot &snapshot);
    void drainHeldEvents();

    std::chrono::milliseconds stopwatchElapsed() const;
    void logAnalytics(const QString &name, const QVariantMap &parameters) const;

    Dependencies m_deps;
    MathsSpeedRaceStrategy m_strategy;
    bool m_starting = false;
    bool m_submitting = false;
    bool m_raceSubscriptionsInstalled = false;
    bool m_resumeCountingDown = false;
    // Race events that arrived during the resume countdown, handled in order when it ends.
    std::vector<SpeedRaceEvent> m_heldEvents;
    std::chrono::milliseconds m_stopwatchStart{0};
    std::optional<std::chrono::milliseconds> m_stopwatchStop;
    // The problem the running question clock was started for.
    QString m_clockProblemId;

    std::unique_ptr<AppTimer> m_countdownTimer;
    std::unique_ptr<AppTimer> m_breatherTimer;
    std::unique_ptr<AppTimer> m_questionTimer;
    std::unique_ptr<AppTimer> m_finishTimer;

    // The match's life from the start; the race's own subscriptions are held in its scope from play on.
    MatchLife m_life;
    // Mounted while set: every tick, listener and delayed action checks it first.
    std::unique_ptr<LivenessGuard> m_mounted = std::make_unique<LivenessGuard>();
};
