#pragma once

#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/db/tables/quiz_attempts_companion.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;
class PreferencesStore;

// What the weekly quiz keeps on this device: the learner's category from the users row, this week's row of
// `quiz_attempts`, and the backend's attempt id that the offline replay needs ("quiz_backend_attempt_id_" + week).
class QuizAttemptStore {
public:
    static inline const QString kAttemptIdKeyPrefix = QStringLiteral("quiz_backend_attempt_id_");

    QuizAttemptStore(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);
    virtual ~QuizAttemptStore() = default;

    // The users row's `age_category`; empty without the row or the value.
    virtual QCoro::Task<std::optional<QString>> categoryTextOf(QString userId);
    virtual QCoro::Task<std::optional<QuizAttempt>> thisWeeksAttempt(QDateTime now);
    // Inserts the week's row or updates the columns `row` holds.
    virtual QCoro::Task<void> saveAttempt(QuizAttemptsCompanion row);
    // False when the preferences could not be written.
    virtual bool rememberAttemptId(const QString &weekId, const QString &attemptId);

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
};
