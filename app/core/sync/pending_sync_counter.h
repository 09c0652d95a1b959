#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <optional>

class AppDatabase;

// Counts the local changes not yet uploaded, for the pupil sign-out's warning.
class PendingSyncCounter {
public:
    explicit PendingSyncCounter(AppDatabase &db) : db_(db) {}

    // Progress rows changed after their last upload, plus quiz attempts waiting for replay and matches waiting for
    // upload. A never-uploaded row counts when changed after `since` (the session's sign-in); without `since` it
    // counts when it holds anything beyond its defaults, so progress of an unknown age is never counted away.
    QCoro::Task<qint64> count(std::optional<QDateTime> since);

private:
    AppDatabase &db_;
};
