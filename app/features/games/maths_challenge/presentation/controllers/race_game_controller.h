#pragma once

#include "app/core/services/live_match_resume.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/notifier.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/maths_challenge/domain/models/maths_enums.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"
#include "app/features/games/maths_challenge/domain/strategies/maths_speed_race_strategy.h"

#include <QJsonObject>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppClock;
class AppTimer;
class MathsRepository;
class PlayRecorder;
struct RaceResumeSnapshot;
class TimerFactory;
class VantrelWsService;

// One speed race on this computer: the start handshake, the countdowns, the server's race events through the
// race rules, the local question clock and answer lock, hints, waves, either side's lost connection and the
// server's resume, forfeits, aborts and the single finish that records the day's play. The server decides the
// race; this client counts the rounds it is told. Durations run on the monotonic clock.
class RaceGameController final : public Notifier<RaceGameData> {
public:
    static constexpr std::chrono::milliseconds kSecond{1000};
    static constexpr std::chrono::milliseconds kQuestionTime{30'000};
    static constexpr std::chrono::milliseconds kAnswerUnlock{3000};
    static constexpr std::chrono::milliseconds kGestureShown{3000};
    static constexpr std::chrono::seconds kWaveSpacing{3};
    static constexpr std::chrono::milliseconds kFinishDelay{10'000};
    static constexpr int kMaxHints = 3;
    static constexpr int kRoundSeconds = 60;

    struct Dependencies {
        std::shared_ptr<MathsRepository> repository;
        std::shared_ptr<VantrelWsService> service;
        std::shared_ptr<TimerFactory> timers;
        // The answer stopwatch and the spacing of waves.
        std::shared_ptr<AppClock> clock;
        // The signed-in learner's uid: the local user record's, else the personal sign-in's; read when a round
        // ends, to label a winner named by user id.
        std::function<std::optional<QString>()> userId;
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
    void installAbortListener(const QString &raceId);
    LiveMatchResume::Hooks resumeHooks();
    void installRaceSubscriptionsOnce();
    void startInitialCountdown();
    void startResumeCountdown();
    // Counts the countdown down with the race rules; `onPlaying` runs once they turn it into play.
    void startCountdown(std::function<void()> onPlaying);
    void startBreatherCountdown();
    void loadNextProblem(std::optional<MathProblem> override);
    void startQuestionClock();
    void finishMatch();
    void cleanUp();

    void onConnectionLost();
    void onRaceEvent(const SpeedRaceEvent &event);
    void handleRaceEvent(const SpeedRaceEvent &event);
    void onRoundComplete(const QString &label);
    QString roundLabel(const QString &winner) const;
    void onOpponentGesture(const QString &gesture);
    void onOpponentConnection(const QJsonObject &envelope);
    void onOpponentForfeit();
    void onAbort(const QJsonObject &envelope);
    void onResumeFailed(const std::optional<QString> &reason);
    void onResumeState(const RaceResumeSnapshot &snapshot);
    void drainHeldEvents();

    std::chrono::milliseconds stopwatchElapsed() const;
    // Runs `action` after `delay` while the controller is still mounted.
    void later(std::chrono::milliseconds delay, std::function<void()> action);
    void logAnalytics(const QString &name, const QVariantMap &parameters) const;

    Dependencies m_deps;
    MathsSpeedRaceStrategy m_strategy;
    bool m_starting = false;
    bool m_submitting = false;
    // Set by the first finish of a match; cleared by the next start.
    bool m_finished = false;
    bool m_raceSubscriptionsInstalled = false;
    bool m_resumeCountingDown = false;
    // Race events that arrived during the resume countdown, handled in order when it ends.
    std::vector<SpeedRaceEvent> m_heldEvents;
    std::chrono::milliseconds m_stopwatchStart{0};
    std::optional<std::chrono::milliseconds> m_stopwatchStop;
    std::optional<std::chrono::milliseconds> m_lastWaveAt;
    // The problem the running question clock was started for.
    QString m_clockProblemId;

    std::unique_ptr<AppTimer> m_countdownTimer;
    std::unique_ptr<AppTimer> m_breatherTimer;
    std::unique_ptr<AppTimer> m_questionTimer;
    std::unique_ptr<AppTimer> m_finishTimer;

    // The connection's losses and returns and the resume's answers, followed from the start.
    LiveMatchResume m_resume;
    // Installed by the start.
    Subscription m_abortSubscription;
    // Installed once per match when play first begins.
    Subscription m_raceEventSubscription;
    Subscription m_gestureSubscription;
    Subscription m_opponentForfeitSubscription;
    Subscription m_opponentConnectionSubscription;
    // Mounted while set: every tick, listener and delayed action checks it first.
    std::unique_ptr<LivenessGuard> m_mounted = std::make_unique<LivenessGuard>();
};
