/*
 * Quiz attempts keyed by week. Saves and reads go through AppDatabase::run, and the watchers rerun
 * their query on the database thread after each change of the table.
 */
#include "app/core/db/daos/quiz_dao.h"

#include "app/core/db/app_database.h"
#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/quiz_attempts.h"
#include "app/core/db/tables/quiz_attempts_companion.h"

const QuizAttempts &QuizDao::quizAttempts() const { return db_.quizAttempts(); }

QCoro::Task<void> QuizDao::saveQuizAttempt(QuizAttemptsCompanion attempt)
{
    const QuizAttempts *table = &db_.quizAttempts();
    return db_.run([table, columns = attempt.toColumns()](DbSession &s) {
        s.insertOnConflictUpdate(*table, columns, {QStringLiteral("week_id")});
    });
}

QCoro::Task<std::optional<QuizAttempt>> QuizDao::getThisWeeksAttempt(QDateTime now)
{
    const QuizAttempts *table = &db_.quizAttempts();
    // The week key is worked out on the caller's thread from `now`, before the job is queued.
    const QString weekId = AppDatabase::currentWeekId(now);
    return db_.run([table, weekId](DbSession &s) {
        return s.selectFirst(*table, QStringLiteral("\"week_id\" = ?"), {weekId});
    });
}

qint64 QuizDao::totalQuizPoints(DbSession &s)
{
    const auto rows = s.select(QStringLiteral("SELECT SUM(\"total_score\") AS total FROM \"quiz_attempts\";"));
    // SUM over no rows, or over rows whose scores are all NULL, yields one row holding NULL; that
    // is read as nullopt and turned into 0.
    return rows.empty() ? qint64(0) : SqlCodec<std::optional<qint64>>::read(rows.front().value(QStringLiteral("total")), QStringLiteral("total")).value_or(0);
}

QCoro::Task<qint64> QuizDao::getTotalQuizPoints()
{
    return db_.run([](DbSession &s) { return totalQuizPoints(s); });
}

ValueStream<qint64> QuizDao::watchTotalQuizPoints()
{
    // The query lives in totalQuizPoints so that the one-off read and the stream share it.
    return db_.watch<qint64>({db_.quizAttempts().actualTableName()}, [](DbSession &s) { return totalQuizPoints(s); });
}

ValueStream<QList<QuizAttempt>> QuizDao::watchAttemptsNewestFirst()
{
    const QuizAttempts *table = &db_.quizAttempts();
    return db_.watch<QList<QuizAttempt>>({table->actualTableName()}, [table](DbSession &s) {
        const std::vector<QuizAttempt> rows = s.selectRows(*table, QString(), {}, QStringLiteral("ORDER BY \"submitted_at\" DESC"));
        // The rows are copied into a QList to match the stream's value type.
        return QList<QuizAttempt>(rows.begin(), rows.end());
    });
}
