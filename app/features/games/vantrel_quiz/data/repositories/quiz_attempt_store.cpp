/*
 * Reads and writes the weekly quiz's on-device data: the learner's category comes through the user
 * DAO, the week's attempt row through the quiz DAO, and the backend attempt id goes into the
 * preferences store. Each coroutine copies the shared database pointer into a local before
 * awaiting, so the database stays alive across the suspension even if the store itself is
 * destroyed meanwhile.
 */
#include "app/features/games/vantrel_quiz/data/repositories/quiz_attempt_store.h"

#include "app/core/db/app_database.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/platform/preferences_store.h"

QuizAttemptStore::QuizAttemptStore(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences)
    : database_(std::move(database)), preferences_(std::move(preferences))
{
}

QCoro::Task<std::optional<QString>> QuizAttemptStore::categoryTextOf(QString userId)
{
    const std::shared_ptr<AppDatabase> database = database_;
    auto read = database->userDao().getUser(std::move(userId));
    const std::optional<User> user = co_await std::move(read);
    co_return user ? user->ageCategory : std::nullopt;
}

QCoro::Task<std::optional<QuizAttempt>> QuizAttemptStore::thisWeeksAttempt(QDateTime now)
{
    const std::shared_ptr<AppDatabase> database = database_;
    auto read = database->quizDao().getThisWeeksAttempt(std::move(now));
    co_return co_await std::move(read);
}

QCoro::Task<void> QuizAttemptStore::saveAttempt(QuizAttemptsCompanion row)
{
    const std::shared_ptr<AppDatabase> database = database_;
    auto save = database->quizDao().saveQuizAttempt(std::move(row));
    co_await std::move(save);
}

bool QuizAttemptStore::rememberAttemptId(const QString &weekId, const QString &attemptId)
{
    // One key per week: week id "w7" is stored under "quiz_backend_attempt_id_w7", so different
    // weeks keep separate ids.
    return preferences_->setString(kAttemptIdKeyPrefix + weekId, attemptId);
}
