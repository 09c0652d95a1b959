#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/notifier.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_state.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QuizV2LocalDataSource;
class QuizV2Repository;
class TimerFactory;

// The competitions' one state holder: catalogue, start and resume, answers sent at once and resent when they
// failed, the finish with bounded retries under one key, the last result and a competition's leaderboard.
// Every outcome that arrives after a wait is applied only while the run token taken before the wait is still
// the current one: dispose() (a new signed-in user) replaces it, so late replies of an earlier user are dropped.
class QuizV2Controller : public Notifier<QuizV2State> {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<QuizV2Repository> repository;
        std::shared_ptr<QuizV2LocalDataSource> localStore;
        std::shared_ptr<TimerFactory> timers;
        // Waits between the finish calls; the finish makes one call more than there are delays.
        QList<std::chrono::milliseconds> retryDelays;
    };

    explicit QuizV2Controller(Dependencies dependencies, QObject *parent = nullptr);

    virtual QCoro::Task<void> loadCatalog();
    // True when the attempt is ready to play.
    QCoro::Task<bool> startQuiz(QString quizId);
    QCoro::Task<QuizV2Destination> openQuiz(QuizV2CatalogItem item);
    // Finishes the attempt (without resending answers); true when `lastResult` now holds its result.
    QCoro::Task<bool> showResult(qint64 attemptId);
    void selectAnswer(qint64 answerIndex);
    void goToQuestion(qint64 index);
    // Resends the unsent answers, then finishes; none at once without an attempt or while a finish runs.
    QCoro::Task<std::optional<QuizV2FinishResponse>> finishQuiz();
    // Sends again, in the order they first failed, the current choice of every question whose send failed.
    QCoro::Task<void> resendUnsentAnswers();
    // Answers of the running attempt the backend has not accepted yet; 0 without an attempt.
    int unsentAnswerCount() const;
    // Only the reply of the latest request is applied.
    QCoro::Task<void> loadLeaderboard(QString category, QString quizId);

    // Ends this controller's life: every outcome still under way is dropped.
    void dispose();

    // Failures that mean the attempt's time or window is over.
    static bool isTimeUpCode(const std::optional<QString> &code);
    // Failures a finish is tried again for: no code, or a network, server or rate-limit code.
    static bool isRetryableFinishFailure(const Failure &failure);

private:
    using RunToken = std::shared_ptr<const int>;

    QCoro::Task<void> sendAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex);
    QCoro::Task<std::optional<QuizV2FinishResponse>> finish(qint64 attemptId);
    void onFinished(qint64 attemptId, const QuizV2FinishResponse &reply);
    void onFinishFailed(qint64 attemptId, const Failure &failure);

    bool isCurrent(const RunToken &token) const { return token == token_; }
    bool isActiveAttempt(qint64 attemptId) const;
    void markUnsent(qint64 questionIndex, qint64 answerIndex);
    std::optional<qint64> unsentAnswer(qint64 questionIndex) const;
    void dropUnsent(qint64 questionIndex);

    Dependencies deps_;
    RunToken token_ = std::make_shared<const int>(0);
    // Question → the answer to send, in the order the questions first failed.
    QList<QPair<qint64, qint64>> unsent_;
    quint64 leaderboardRequest_ = 0;
};

// The retry waits of the finish: 1 s, 2 s and 4 s. Kept alive.
extern const Provider<QList<std::chrono::milliseconds>> quizV2RetryDelaysProvider;
// Kept alive; rebuilt (and the old controller disposed) when the signed-in user changes.
extern const Provider<std::shared_ptr<QuizV2Controller>> quizV2ControllerProvider;
