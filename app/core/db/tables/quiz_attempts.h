#pragma once

#include "app/core/db/table_info.h"
#include "app/core/db/tables/quiz_attempts_companion.h"
#include "app/core/db/tables/quiz_attempt.h"

// The table `quiz_attempts`: one row per weekly quiz the learner started, at most one per week.
class QuizAttempts : public Table<QuizAttempt, QuizAttemptsCompanion> {
public:
    explicit QuizAttempts(const QString &alias = {});
    QuizAttempts createAlias(const QString &alias) const { return QuizAttempts(alias); }
};
