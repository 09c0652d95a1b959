#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_models.h"

#include <QDateTime>
#include <QList>

#include <optional>

enum class QuizPhase { locked, open, inProgress, loadingResults, offlinePending, results };

// Why the quiz cannot be started; `gracePeriod`: the window has closed and the week is being scored.
enum class LockReason { outsideWindow, alreadyAttempted, gracePeriod, none };

QString quizPhaseName(QuizPhase phase);
QString lockReasonName(LockReason reason);

// One learner's weekly quiz, from the access check to the results.
struct QuizState {
    QuizPhase phase = QuizPhase::locked;
    LockReason lockReason = LockReason::outsideWindow;
    AgeCategory category = AgeCategory::beginner;
    QList<QuizQuestion> questions;
    int currentIndex = 0;
    QList<int> answers; // the chosen option per question, -1 unanswered
    int timeRemainingSeconds = 0;
    std::optional<QuizResult> result;
    std::optional<QDateTime> nextWindowOpen;
    std::optional<QDateTime> closeAt;
    std::optional<QDateTime> graceEndAt;
    bool operator==(const QuizState &) const = default;

    // The question on screen, or none.
    std::optional<QuizQuestion> currentQuestion() const;
    bool isLastQuestion() const { return currentIndex + 1 == questions.size(); }
    // The English weekday of `nextWindowOpen` in local time; "Saturday" without one.
    QString nextWindowDayName() const;
    // "2 PM to 9 PM": seven hours before `closeAt` to `closeAt`, local time; empty without `closeAt`.
    QString formattedWindowHours() const;
    QString toString() const;

    // "9 PM", "8:30 PM", "12 AM".
    static QString twelveHourTime(const QTime &time);
};
