#pragma once

#include <qcoro/qcorotask.h>

class AppDatabase;

// Counts the local changes not yet uploaded, for the pupil sign-out's warning.
class PendingSyncCounter {
public:
    explicit PendingSyncCounter(AppDatabase &db) : db_(db) {}

    // What the next push would carry (progress rows by PendingSync::isPending, quiz attempts waiting for replay,
    // matches waiting for upload): read by the push's own collection, so the count and the upload cannot disagree.
    QCoro::Task<qint64> count();

private:
    AppDatabase &db_;
};
