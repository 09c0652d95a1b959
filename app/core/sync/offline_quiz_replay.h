#pragma once

#include "app/core/db/tables/quiz_attempt.h"
#include "app/core/sync/quiz_replay_client.h"
#include "app/platform/preferences_store.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class SessionEpoch;

// Sends the weekly quizzes finished offline (answers, then the finish) and marks each closed attempt synced.
// Run by the push step after a successful bulk upload.
class OfflineQuizReplay {
public:
    enum class Result { completed, stale };
    using StaleCheck = std::function<QCoro::Task<bool>()>;

    static inline const QString kAttemptIdKeyPrefix = QStringLiteral("quiz_backend_attempt_id_");

    OfflineQuizReplay(AppDatabase &db, QuizReplayClient &quizzes, PreferencesStore *preferences,
                      std::shared_ptr<SessionEpoch> epoch, std::optional<qint64> noted, StaleCheck isStale);

    // `stale` as soon as the session has ended or changed: nothing further is sent or written. A failure to
    // mark a row synced or to forget its attempt id propagates (it fails the cycle).
    QCoro::Task<Result> run(std::vector<QuizAttempt> attempts);

private:
    enum class AttemptEnd { done, notDone, stale };
    QCoro::Task<AttemptEnd> replay(const QuizAttempt &attempt, const QString &attemptId);
    // Marks the row synced unless the session moved meanwhile; false when it moved.
    QCoro::Task<bool> markSynced(qint64 rowId);

    AppDatabase &db_;
    QuizReplayClient &quizzes_;
    PreferencesStore *preferences_;
    std::shared_ptr<SessionEpoch> epoch_;
    std::optional<qint64> noted_;
    StaleCheck isStale_;
};
