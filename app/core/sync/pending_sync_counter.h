#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

class AppDatabase;

// Counts the local changes not yet uploaded, for the pupil sign-out's warning.
class PendingSyncCounter {
public:
    explicit PendingSyncCounter(AppDatabase &db) : db_(db) {}

    // Progress rows changed after their last upload (a never-uploaded row only when changed after `since`),
    // plus quiz attempts waiting for replay and matches waiting for upload.
    QCoro::Task<qint64> count(QDateTime since);

private:
    AppDatabase &db_;
};
