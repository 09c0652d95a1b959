#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/domain/seeded_random.h"
#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/notifier.h"
#include "app/features/games/maths_challenge/domain/models/solo_game_data.h"
#include "app/features/games/maths_challenge/domain/strategies/maths_solo_strategy.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppClock;
class AppTimer;
class MathsProgressLocalSource;
class PlayRecorder;
class TimerFactory;
class WallClock;

// Runs a solo practice run of ten timed problems: makes each problem, runs the start countdown and the
// question clock, passes every change through the rules, and stores hint costs at once and the run at its
// tenth answer. XP is stored as a change against the total last read or written, so XP that a sync adds
// meanwhile is kept.
class SoloGameController final : public Notifier<SoloGameData> {
public:
    struct Dependencies {
        // The stored totals: read at the start, hint costs and the finished run written.
        std::shared_ptr<MathsProgressLocalSource> progress;
        // The learner's level at the start of a run; a failure plays the run at novice level.
        std::function<QCoro::Task<PlayerLevel>()> readLevel;
        // The day's play record and the sync request at the end of a run.
        std::shared_ptr<PlayRecorder> recorder;
        std::shared_ptr<TimerFactory> timers;
        // Question start, deadline and answer times.
        std::shared_ptr<AppClock> clock;
        // The change stamp of the stored row, and problem ids.
        std::shared_ptr<WallClock> wallClock;
    };

    explicit SoloGameController(Dependencies dependencies, QObject *parent = nullptr);
    ~SoloGameController() override;

    // True once the first problem is out and the countdown runs; false when disposed before that.
    QCoro::Task<bool> startGame(int difficultyStep, QuestionTopic topic);
    QCoro::Task<void> submitAnswer(QString answer, SubmissionType submissionType = SubmissionType::answer);
    // A failed write of the hint's cost goes to the caller; the hint stays granted.
    QCoro::Task<void> useHint();
    void resetGame();

    // Stops the timers; awaited work that comes back afterwards publishes nothing. Saves already under way
    // still finish.
    void dispose();
    bool isActive() const { return m_active; }

private:
    SoloGameData freshState() const;
    void loadStats();
    void loadNextProblem(bool isFirst);
    void startCountdown();
    void startQuestionClock();
    void onQuestionTick();
    void startTicker(std::chrono::milliseconds interval, void (SoloGameController::*onTick)());
    void onCountdownTick();
    void cancelTicker();
    void endFeedbackPause();
    qint64 nowMs() const;

    Dependencies m_deps;
    MathsSoloStrategy m_strategy;
    std::unique_ptr<AppTimer> m_ticker;
    qint64 m_questionStartMs = 0;
    qint64 m_deadlineMs = 0;
    int m_difficultyStep = 2;
    PlayerLevel m_level = PlayerLevel::novice;
    QuestionTopic m_topic = QuestionTopic::arithmetic;
    SeededRandom m_random;
    // The stored total as of this controller's last read or write of it.
    qint64 m_storedXp = 0;
    bool m_active = true;
    LivenessGuard m_guard;
};
