/*
 * Builds the `quiz_attempts` table definition from thirteen columns, the key list {"id"} and one
 * column group holding week_id, passed to the Table base along with the alias.
 */
#include "app/core/db/tables/quiz_attempts.h"

namespace {
// Apart from id, only week_id, age_category, sync_status and total_questions lack the nullable
// flag; of these only sync_status has a default, written with its quotes as the SQL string literal
// 'in_progress', while every score, the answers text and both times are nullable.
std::vector<ColumnDef> quizAttemptsColumns()
{
    return {
        ColumnDef{.name = QStringLiteral("id"), .sqlType = QStringLiteral("INTEGER"), .autoIncrement = true},
        ColumnDef{.name = QStringLiteral("week_id"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("age_category"), .sqlType = QStringLiteral("TEXT")},
        ColumnDef{.name = QStringLiteral("answers_json"), .sqlType = QStringLiteral("TEXT"), .nullable = true},
        ColumnDef{.name = QStringLiteral("sync_status"), .sqlType = QStringLiteral("TEXT"), .sqlDefault = QStringLiteral("'in_progress'")},
        ColumnDef{.name = QStringLiteral("started_at"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
        ColumnDef{.name = QStringLiteral("total_score"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("base_score"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("speed_bonus"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("correct_answers"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("total_questions"), .sqlType = QStringLiteral("INTEGER")},
        ColumnDef{.name = QStringLiteral("time_taken_seconds"), .sqlType = QStringLiteral("INTEGER"), .nullable = true},
        ColumnDef{.name = QStringLiteral("submitted_at"), .sqlType = QStringLiteral("INTEGER"), .nullable = true, .dateTime = true},
    };
}
} // namespace

// Unlike the other tables here, the fifth argument is not empty: it holds a single group, week_id
// alone.
QuizAttempts::QuizAttempts(const QString &alias)
    : Table(QStringLiteral("quiz_attempts"), alias, quizAttemptsColumns(), QStringList{QStringLiteral("id")}, std::vector<QStringList>{QStringList{QStringLiteral("week_id")}})
{
}
