#pragma once

#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/quiz_attempts.h"
#include "app/core/db/tables/quiz_attempts_companion.h"
#include "app/core/utils/stream.h"

#include <QDateTime>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class AppDatabase;
class DbSession;

// Weekly-quiz attempts, one per week key.
class QuizDao {
public:
    explicit QuizDao(AppDatabase &db) : db_(db) {}
    const QuizAttempts &quizAttempts() const;

    // Inserts, or on the same week key overwrites exactly the present columns. The companion must
    // carry weekId, ageCategory and totalQuestions, also when it is meant as an update.
    QCoro::Task<void> saveQuizAttempt(QuizAttemptsCompanion attempt);
    // The attempt of the week that holds `now` (AppDatabase::currentWeekId), or null.
    QCoro::Task<std::optional<QuizAttempt>> getThisWeeksAttempt(QDateTime now);
    // The sum of total_score over every attempt (0 when none has a score).
    QCoro::Task<qint64> getTotalQuizPoints();
    // The same sum, again after every change of `quiz_attempts`.
    ValueStream<qint64> watchTotalQuizPoints();
    static qint64 totalQuizPoints(DbSession &session);
    // Every attempt, newest submission first (rows without one last), again after every change of the table.
    ValueStream<QList<QuizAttempt>> watchAttemptsNewestFirst();

private:
    AppDatabase &db_;
};
