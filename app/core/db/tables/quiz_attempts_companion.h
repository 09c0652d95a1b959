/*
 * Holds a partial write to `quiz_attempts`: one ColumnValue per QuizAttempt member, and a fields()
 * tuple using the same C++ names and column names as QuizAttempt::fields(). Equality, text and the
 * column map go through the shared helpers; unlike QuizAttempt it has no toJson and no operator<.
 */
#pragma once

#include "app/core/db/column_value.h"
#include "app/core/db/db_record.h"
#include "app/core/db/tables/quiz_attempt.h"

// A partial `quiz_attempts` row: each field absent or present; a write sets exactly the present columns.
struct QuizAttemptsCompanion {
    using RowType = QuizAttempt;

    // The id column is marked autoIncrement in quizAttemptsColumns.
    ColumnValue<qint64> id{};
    ColumnValue<QString> weekId{};
    ColumnValue<QString> ageCategory{};
    // For nullable columns the value type is itself optional, giving three states: absent leaves
    // the column alone, present nullopt writes NULL, and a present value writes that value.
    ColumnValue<std::optional<QString>> answersJson{};
    // Left absent on insert, sync_status is not written, so the column's default 'in_progress'
    // applies.
    ColumnValue<QString> syncStatus{};
    ColumnValue<std::optional<QDateTime>> startedAt{};
    ColumnValue<std::optional<qint64>> totalScore{};
    ColumnValue<std::optional<qint64>> baseScore{};
    ColumnValue<std::optional<qint64>> speedBonus{};
    ColumnValue<std::optional<qint64>> correctAnswers{};
    // Not optional inside: total_questions can be left absent or set to a number, but never
    // written as NULL.
    ColumnValue<qint64> totalQuestions{};
    ColumnValue<std::optional<qint64>> timeTakenSeconds{};
    ColumnValue<std::optional<QDateTime>> submittedAt{};

    static constexpr const char *className = "QuizAttemptsCompanion";
    static constexpr auto fields()
    {
        // The column names here must stay identical to those in QuizAttempt::fields() and
        // quizAttemptsColumns.
        return std::tuple{
                          field("id", "id", &QuizAttemptsCompanion::id),
                          field("weekId", "week_id", &QuizAttemptsCompanion::weekId),
                          field("ageCategory", "age_category", &QuizAttemptsCompanion::ageCategory),
                          field("answersJson", "answers_json", &QuizAttemptsCompanion::answersJson),
                          field("syncStatus", "sync_status", &QuizAttemptsCompanion::syncStatus),
                          field("startedAt", "started_at", &QuizAttemptsCompanion::startedAt),
                          field("totalScore", "total_score", &QuizAttemptsCompanion::totalScore),
                          field("baseScore", "base_score", &QuizAttemptsCompanion::baseScore),
                          field("speedBonus", "speed_bonus", &QuizAttemptsCompanion::speedBonus),
                          field("correctAnswers", "correct_answers", &QuizAttemptsCompanion::correctAnswers),
                          field("totalQuestions", "total_questions", &QuizAttemptsCompanion::totalQuestions),
                          field("timeTakenSeconds", "time_taken_seconds", &QuizAttemptsCompanion::timeTakenSeconds),
                          field("submittedAt", "submitted_at", &QuizAttemptsCompanion::submittedAt)};
    }

    bool operator==(const QuizAttemptsCompanion &other) const { return companionEquals(*this, other); }
    QString toString() const { return recordToString(*this); }
    // Exactly the present fields, by column name; a present null is SQL NULL.
    ColumnMap toColumns() const { return recordToColumns(*this); }
};
