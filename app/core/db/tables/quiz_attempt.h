/*
 * Holds one full `quiz_attempts` row: thirteen members whose optional ones match the nullable
 * columns, and a fields() tuple naming each member and its column. Equality, JSON, text and the
 * column map go through the shared helpers, while operator< compares the members directly with
 * std::tie so rows can be ordered.
 */
#pragma once

#include "app/core/db/db_record.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// One row of `quiz_attempts`: one row per weekly quiz the learner started, at most one per week.
struct QuizAttempt {
    qint64 id = 0;
    QString weekId{};
    QString ageCategory{};
    std::optional<QString> answersJson{};
    // Not optional because sync_status is not nullable and has the column default 'in_progress'; a
    // default-built struct still holds an empty string here.
    QString syncStatus{};
    std::optional<QDateTime> startedAt{};
    // These optionals have no braces, but std::optional's default constructor still leaves them
    // empty.
    std::optional<qint64> totalScore;
    std::optional<qint64> baseScore;
    std::optional<qint64> speedBonus;
    std::optional<qint64> correctAnswers;
    // The only non-optional count: total_questions is neither nullable nor given a column default.
    qint64 totalQuestions = 0;
    std::optional<qint64> timeTakenSeconds;
    std::optional<QDateTime> submittedAt{};

    static constexpr const char *className = "QuizAttempt";
    static constexpr auto fields()
    {
        return std::tuple{
                          field("id", "id", &QuizAttempt::id),
                          field("weekId", "week_id", &QuizAttempt::weekId),
                          field("ageCategory", "age_category", &QuizAttempt::ageCategory),
                          field("answersJson", "answers_json", &QuizAttempt::answersJson),
                          field("syncStatus", "sync_status", &QuizAttempt::syncStatus),
                          field("startedAt", "started_at", &QuizAttempt::startedAt),
                          field("totalScore", "total_score", &QuizAttempt::totalScore),
                          field("baseScore", "base_score", &QuizAttempt::baseScore),
                          field("speedBonus", "speed_bonus", &QuizAttempt::speedBonus),
                          field("correctAnswers", "correct_answers", &QuizAttempt::correctAnswers),
                          field("totalQuestions", "total_questions", &QuizAttempt::totalQuestions),
                          field("timeTakenSeconds", "time_taken_seconds", &QuizAttempt::timeTakenSeconds),
                          field("submittedAt", "submitted_at", &QuizAttempt::submittedAt)};
    }

    bool operator==(const QuizAttempt &other) const { return recordEquals(*this, other); }
    // An ordering over every field, so a row can key a provider family (rows that differ in any column differ).
    bool operator<(const QuizAttempt &other) const
    {
        const auto key = [](const QuizAttempt &a) {
            // The same thirteen members as fields(), in the same order, compared
            // lexicographically, with an empty optional sorting before any value. Example: two
            // rows with id 5 and weekId "a" and "b" give the first as less. A member added to the
            // struct must be added here too, or two rows differing only in it are neither less nor
            // greater.
            return std::tie(a.id, a.weekId, a.ageCategory, a.answersJson, a.syncStatus, a.startedAt, a.totalScore,
                            a.baseScore, a.speedBonus, a.correctAnswers, a.totalQuestions, a.timeTakenSeconds,
                            a.submittedAt);
        };
        return key(*this) < key(other);
    }
    QJsonObject toJson() const { return recordToJson(*this); }
    QString toString() const { return recordToString(*this); }
    // Every field that is not null, by column name.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
