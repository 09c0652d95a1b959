#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_models.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Everything the competition screens and the home's competitions card read.
struct QuizV2State {
    QList<QuizV2CatalogItem> catalog;
    // A catalogue, start or leaderboard request is running (one flag for all three).
    bool isLoading = false;
    std::optional<QuizV2StartResponse> activeAttempt;
    // The start time of the attempt's record on this device.
    std::optional<QDateTime> attemptStartTime;
    qint64 currentQuestionIndex = 0;
    // Question index → the learner's latest choice, for the running attempt.
    QMap<qint64, qint64> userAnswers;
    bool isSubmittingFinish = false;
    // The backend refused an answer because the attempt's time or window is over.
    bool isTimeUp = false;
    std::optional<QuizV2FinishResponse> lastResult;
    QList<QuizV2Question> lastQuestions;
    std::optional<QuizV2LeaderboardResponse> leaderboard;
    std::optional<QString> errorMessage;
    std::optional<QString> errorCode;

    // The record's start plus the allowed duration; none without an attempt.
    std::optional<QDateTime> deadline() const
    {
        if (!attemptStartTime || !activeAttempt)
            return std::nullopt;
        return attemptStartTime->addSecs(activeAttempt->durationSeconds);
    }
    bool operator==(const QuizV2State &) const = default;
};
