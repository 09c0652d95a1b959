#pragma once

#include "app/core/utils/liveness_guard.h"
#include "app/core/utils/notifier.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class AppTimer;
class INetworkInfo;
class PlayRecorder;
class QuizAttemptStore;
class QuizRepository;
class TimeService;
class TimerFactory;
class WallClock;
struct QuizAnswerSends;

// Runs one learner's weekly quiz: the access check, the start, the answers and countdown, the local row at every
// step, and the end online or left for the offline replay.
class CompetitionController : public Notifier<QuizState> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTick{500};
    static constexpr std::chrono::milliseconds kResultsPause{1200};

    struct Dependencies {
        std::optional<QString> userId;
        std::shared_ptr<QuizAttemptStore> store; // the users row, this week's row, the attempt id
        std::shared_ptr<TimeService> timeService;
        std::shared_ptr<INetworkInfo> networkInfo;
        std::shared_ptr<QuizRepository> repository;
        std::shared_ptr<PlayRecorder> playRecorder;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<WallClock> wallClock; // started_at only
    };

    explicit CompetitionController(Dependencies deps);
    ~CompetitionController() override;

    // Whether the first access check has ended.
    bool isInitialized() const { return m_initialized; }
    // Runs the access check again unless an attempt is running.
    QCoro::Task<void> refreshAccess();
    QCoro::Task<void> startQuiz();
    void submitAnswer(int option);
    void reset();

    // The category's length less the seconds left, never below 0.
    static int timeTakenSeconds(AgeCategory category, int secondsLeft);
    // The category a users row's text names, exactly; anything else is `beginner`.
    static AgeCategory categoryFromUserText(const std::optional<QString> &text);

signals:
    void initialized();

private:
    QCoro::Task<void> initialize();
    void startCountdown();
    void stopCountdown();
    void onTick();
    void finishQuiz(QList<int> answers);
    void writeAnswerRow(const QList<int> &answers);
    void sendAnswer(int question, int option);

    Dependencies deps_;
    std::unique_ptr<AppTimer> countdown_;
    QDateTime deadline_;
    std::optional<QString> attemptId_;
    QString weekId_;
    bool starting_ = false;
    bool ended_ = false;
    bool m_initialized = false;
    std::shared_ptr<QuizAnswerSends> sends_;
    LivenessGuard initGuard_;    // superseded access checks stop at their next wait
    LivenessGuard attemptGuard_; // an attempt's end publishes nothing after a reset
    LivenessGuard mounted_;
};
