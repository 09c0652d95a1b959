#pragma once

#include "app/core/sync/quiz_finish_response.h"
#include "app/features/games/vantrel_quiz/domain/models/age_category.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// One question of an attempt. Only `text` and `options` are shown; the rest is carried.
struct QuizQuestion {
    QString id;
    QString text;
    std::optional<QString> imageUrl;
    AgeCategory category = AgeCategory::beginner;
    QStringList options;
    std::optional<QString> explanation;
    bool operator==(const QuizQuestion &) const = default;

    // Throws JsonTypeException / FormatException for a missing required field or an unknown category.
    static QuizQuestion fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString toString() const;
};

// The backend's reply to starting an attempt.
struct QuizStartResponse {
    QString attemptId;
    QList<QuizQuestion> questions;
    qint64 durationSeconds = 600;
    bool operator==(const QuizStartResponse &) const = default;

    // `attemptId` must already be text (the data source turns a number into its decimal text first).
    static QuizStartResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString toString() const;
};

// The week's window for this learner as the backend sees it.
struct QuizStatusResponse {
    QString phase;
    std::optional<QString> reason;
    std::optional<QString> weekId;
    std::optional<QDateTime> nextWindowOpen;
    std::optional<QDateTime> closeAt;
    std::optional<QDateTime> graceEndAt;
    std::optional<QString> lastCompletedWeekId;
    bool operator==(const QuizStatusResponse &) const = default;

    static QuizStatusResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString toString() const;
};

namespace vantrel_quiz {

// One row of the weekly leaderboard.
struct LeaderboardEntry {
    qint64 rank = 0;
    QString displayName;
    QString school;
    qint64 totalScore = 0;
    std::optional<QString> userId;
    std::optional<QString> avatarKey;
    bool isCurrentPlayer = false;
    bool operator==(const LeaderboardEntry &) const = default;

    static LeaderboardEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString toString() const;
};

} // namespace vantrel_quiz

// What the results screen shows after an attempt.
struct QuizResult {
    qint64 correctAnswers = 0;
    qint64 totalQuestions = 0;
    qint64 baseScore = 0;
    qint64 speedBonus = 0;
    qint64 totalScore = 0;
    qint64 timeTakenSeconds = 0;
    qint64 rank = 0;
    QList<vantrel_quiz::LeaderboardEntry> topEntries;
    QJsonArray revealedCorrect;
    bool operator==(const QuizResult &) const = default;

    QJsonObject toJson() const;
    QString toString() const;
};
