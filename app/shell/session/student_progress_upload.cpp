/*
 * Helpers for ending a pupil's session: the bounded upload, the counts of what is unsent, and the
 * two chained. Every failure becomes a log line and a value. The upload starts the sync and the
 * resend side by side, joins them through bothOf and bounds the join with waitAtMost. The count
 * falls back to a fixed figure when it throws.
 */
#include "app/shell/session/student_progress_upload.h"

#include "app/core/network/reachable_within.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/wait_at_most.h"

namespace {

// Both tasks are already running; waits for each and passes on the first failure.
QCoro::Task<void> bothOf(QCoro::Task<void> first, QCoro::Task<void> second)
{
    std::exception_ptr failure;
    try {
        co_await std::move(first);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        // The second task is awaited even after the first threw, so its own failure is observed
        // and only the first is passed on.
        co_await std::move(second);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Starts the work `start` makes and keeps `start` in this frame until that work ends: a coroutine lambda keeps its
// captures in the callable, and the wait below may give up on the work while it still runs.
QCoro::Task<void> keptWhileRunning(std::function<QCoro::Task<void>()> start)
{
    QCoro::Task<void> work = start();
    co_await std::move(work);
}

} // namespace

QCoro::Task<void> uploadStudentProgress(std::function<QCoro::Task<void>()> syncNow,
                                        std::function<QCoro::Task<void>()> resendUnsentAnswers,
                                        std::shared_ptr<TimerFactory> timers)
{
    std::exception_ptr failure;
    bool inTime = true;
    try {
        QCoro::Task<void> sync = keptWhileRunning(std::move(syncNow));
        QCoro::Task<void> resend = keptWhileRunning(std::move(resendUnsentAnswers));
        QCoro::Task<void> both = bothOf(std::move(sync), std::move(resend));
        QCoro::Task<bool> waiting = waitAtMost(std::move(both), kStudentUploadLimit, timers);
        // inTime turns false when the 5 s limit passes before both tasks end.
        inTime = co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        AppLogger::w(QStringLiteral("StudentSessionFlow: student upload stopped: ") + exceptionText(failure));
    else if (!inTime)
        AppLogger::w(QStringLiteral("StudentSessionFlow: student upload stopped: TimeoutException after 5 s"));
}

QCoro::Task<int> countOr(std::function<QCoro::Task<int>()> count, int fallback, QString warning)
{
    int counted = fallback;
    std::exception_ptr failure;
    try {
        QCoro::Task<int> counting = count();
        counted = co_await std::move(counting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        AppLogger::w(warning + exceptionText(failure));
    co_return counted;
}

QCoro::Task<int> countUnsentProgress(std::function<QCoro::Task<int>()> count)
{
    return countOr(std::move(count), 1, QStringLiteral("StudentSessionFlow: upload check failed: "));
}

QCoro::Task<int> uploadAndCountUnsent(UnsentProgress parts, std::function<void(bool uploading)> uploading)
{
    bool reachable = false;
    std::exception_ptr failure;
    try {
        // network() is called inside the try, so a failure to get the network info also lands in
        // the failed-check branch.
        QCoro::Task<bool> asking = reachableWithin(parts.network(), kReachabilityLimit, parts.timers);
        reachable = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogger::w(QStringLiteral("StudentSessionFlow: upload check failed: ") + exceptionText(failure));
        co_return 1;
    }
    // Unreachable, the upload is skipped and only the count runs: offline with 3 unsent items, the
    // result is 3.
    if (reachable) {
        if (uploading)
            uploading(true);
        QCoro::Task<void> upload = parts.upload();
        co_await std::move(upload); // never fails
        if (uploading)
            uploading(false);
    }
    // Counted after the upload, so what it sent is no longer in the figure.
    QCoro::Task<int> counting = countUnsentProgress(std::move(parts.count));
    co_return co_await std::move(counting);
}
