/*
 * Drives cloud sync: a cycle pulls and merges the server snapshot, pulls and merges the ninja
 * config, pushes pending local rows with offline quiz replay, and after a push that sent rows
 * pulls again for fields the server computes. triggerSync runs one cycle at a time, debounced on
 * the monotonic clock and skipped while gated or offline; a failed cycle schedules retries with
 * doubling delays, and reconnecting resets the count. The optional gate issues a ticket per cycle,
 * the code checks staleness after each await, and the merge, config and stamp writes go through
 * epochCheckedTransaction with the epoch noted at the start. syncNow forces a cycle and waits up
 * to a fixed limit.
 */
#include "app/core/sync/cloud_sync_manager.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/sync/epoch_checked_transaction.h"
#include "app/core/sync/offline_quiz_replay.h"
#include "app/core/sync/pending_sync.h"
#include "app/core/sync/snapshot_merge.h"
#include "app/core/utils/app_logger.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/tables/ninja_config_table_companion.h"

#include <exception>

CloudSyncManager::CloudSyncManager(Dependencies deps) : deps_(std::move(deps)) {}

CloudSyncManager::~CloudSyncManager() = default;

std::shared_ptr<SessionEpoch> CloudSyncManager::epoch() const
{
    // Without a gate there is no epoch, and presentEpoch below then yields none.
    return deps_.gate ? deps_.gate->epoch() : nullptr;
}

std::optional<qint64> CloudSyncManager::presentEpoch() const
{
    if (auto e = epoch())
        return e->value();
    return std::nullopt;
}

QCoro::Task<void> CloudSyncManager::triggerSync()
{
    // Holds a strong reference across the suspensions below, so the manager outlives the request
    // even if its owner lets it go.
    auto self = shared_from_this();
    if (deps_.gate && deps_.gate->isGated()) {
        AppLogger::i(QStringLiteral("Skipping sync: sync gated until the student snapshot merges."));
        co_return;
    }
    // A request that is checking the internet counts as in flight, so two racing requests start one cycle.
    if (inFlight_ || checkingReachability_)
        co_return;
    const std::chrono::milliseconds now = deps_.monotonicClock->elapsed();
    // The difference is truncated to whole seconds before comparing, so 9.9 s since the last start
    // counts as 9 s.
    if (lastStart_ && std::chrono::duration_cast<std::chrono::seconds>(now - *lastStart_) < kDebounce) {
        AppLogger::d(QStringLiteral("Skipping triggerSync: debounced (less than 10s since last sync)."));
        co_return;
    }
    // The flag is cleared on both the normal and the throwing path, so a failed connectivity check
    // cannot block later requests.
    checkingReachability_ = true;
    bool connected = false;
    try {
        auto check = deps_.networkInfo->isConnected();
        connected = co_await std::move(check);
    } catch (...) {
        checkingReachability_ = false;
        throw;
    }
    checkingReachability_ = false;
    if (!connected)
        co_return;

    // Stamped only after the connectivity check passes, so an offline request leaves the previous
    // start in place for the debounce.
    lastStart_ = deps_.monotonicClock->elapsed();
    // syncNow waits on this completion; it is completed after the cycle even when the cycle threw,
    // and the failure is then rethrown to the caller.
    auto completion = std::make_shared<CycleCompletion>();
    inFlight_ = completion;
    std::exception_ptr failure;
    try {
        auto cycle = runCycle();
        co_await std::move(cycle);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared only if it still holds this cycle's completion, so a marker set by another cycle is
    // not dropped.
    if (inFlight_ == completion)
        inFlight_.reset();
    completion->complete();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> CloudSyncManager::isStale(std::optional<SyncTicket> ticket)
{
    if (!ticket || !deps_.gate)
        co_return false;
    auto current = deps_.gate->isCurrent(*ticket);
    co_return !co_await std::move(current);
}

// Answers whether the cycle must stop: either the ticket went stale during the pull or the merge
// found that the session changed.
QCoro::Task<bool> CloudSyncManager::pullAndMerge(std::optional<SyncTicket> ticket, std::optional<qint64> epoch)
{
    auto pull = deps_.syncRepository->pullSnapshot();
    CloudSnapshotPayload snapshot = co_await std::move(pull);
    auto stale = isStale(ticket);
    if (co_await std::move(stale))
        co_return true;
    auto merge = mergeSnapshot(std::move(snapshot), epoch);
    co_return co_await std::move(merge) == MergeOutcome::sessionChanged;
}

QCoro::Task<void> CloudSyncManager::runCycle()
{
    std::optional<SyncTicket> ticket;
    if (deps_.gate) {
        // A failure here ends the request unlogged and unretried.
        auto start = deps_.gate->start();
        ticket = co_await std::move(start);
    }
    // The epoch is noted once from the ticket and passed to every merge, so all writes of this
    // cycle check against the same epoch.
    const std::optional<qint64> epoch = ticket ? std::optional<qint64>(ticket->epoch) : std::nullopt;
    std::exception_ptr failure;
    try {
        AppLogger::i(QStringLiteral("Starting cloud sync cycle..."));
        auto pullFirst = pullAndMerge(ticket, epoch);
        if (co_await std::move(pullFirst))
            co_return;

        // The config is pulled only after the snapshot merged; a null config skips its merge but
        // not the push.
        auto pullConfig = deps_.syncRepository->pullNinjaConfig();
        std::optional<QJsonObject> config = co_await std::move(pullConfig);
        auto staleAfterConfig = isStale(ticket);
        if (co_await std::move(staleAfterConfig))
            co_return;
        if (config) {
            auto mergeConfig = mergeNinjaConfig(std::move(*config), epoch);
            co_await std::move(mergeConfig);
        }

        auto push = pushStep(ticket);
        const PushResult pushed = co_await std::move(push);
        if (pushed == PushResult::stale)
            co_return;
        // Only a push that sent rows leads to the second pull and the uploaded notification; with
        // nothing to push the cycle ends here and still resets the retry count.
        if (pushed == PushResult::pushed) {
            AppLogger::d(QStringLiteral("Sync pushed data. Pulling fresh snapshot for server-computed fields..."));
            auto pullAgain = pullAndMerge(ticket, epoch);
            if (co_await std::move(pullAgain))
                co_return;
            if (deps_.uploaded)
                deps_.uploaded->add(std::monostate{});
        }
        retryCount_ = 0;
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Failures from any step of the cycle land here; a retry is scheduled only while the ticket is
    // still current, so a cycle whose session ended does not retry.
    AppLogger::w(QStringLiteral("Sync failed: ") + exceptionText(failure));
    auto staleAfterFailure = isStale(ticket);
    if (!co_await std::move(staleAfterFailure))
        scheduleRetry();
}

// Runs the push alone, without either pull; true only when rows were uploaded and stamped.
QCoro::Task<bool> CloudSyncManager::executeSyncInternal(std::optional<SyncTicket> ticket)
{
    auto push = pushStep(std::move(ticket));
    co_return co_await std::move(push) == PushResult::pushed;
}

QCoro::Task<CloudSyncManager::PushResult> CloudSyncManager::pushStep(std::optional<SyncTicket> ticket)
{
    auto self = shared_from_this();
    if (deps_.gate && deps_.gate->isGated()) {
        AppLogger::i(QStringLiteral("Skipping sync: sync gated until the student snapshot merges."));
        co_return PushResult::nothing;
    }
    AppLogger::d(QStringLiteral("Checking for pending syncs..."));
    // Taken before the rows are read: a row changed while the push is under way stays pending.
    const QDateTime stampTime = deps_.wallClock->now();
    const AppDatabase *db = deps_.database.get();
    // The closure captures only the raw database pointer and collects the pending rows inside one
    // database run.
    auto collect = deps_.database->run([db](DbSession &s) { return PendingSync::collect(s, *db); });
    PendingSync pending = co_await std::move(collect);
    if (pending.empty()) {
        AppLogger::d(QStringLiteral("Nothing to sync."));
        co_return PushResult::nothing;
    }
    AppLogger::d(QStringLiteral("executeSyncInternal pushing because: ") + pending.reasons());
    BulkSyncPayload payload = pending.toPayload();

    // Staleness is checked before the upload, after it, after the quiz replay and again before
    // stamping, so a session change at any of those points leaves the rows unstamped.
    auto staleBeforePush = isStale(ticket);
    if (co_await std::move(staleBeforePush))
        co_return PushResult::stale;
    auto upload = deps_.syncRepository->pushBulk(std::move(payload));
    co_await std::move(upload);
    auto staleAfterPush = isStale(ticket);
    if (co_await std::move(staleAfterPush))
        co_return PushResult::stale;

    const std::optional<qint64> noted = ticket ? std::optional<qint64>(ticket->epoch) : std::nullopt;
    if (!pending.quizzes.empty()) {
        // The replay's stale check holds only a weak reference; once the manager is gone it
        // answers stale.
        std::weak_ptr<CloudSyncManager> weak = self;
        OfflineQuizReplay replay(*deps_.database, *deps_.quizRepository, deps_.preferences.get(), epoch(), noted,
                                 [weak, ticket]() -> QCoro::Task<bool> {
                                     auto manager = weak.lock();
                                     if (!manager)
                                         co_return true;
                                     auto stale = manager->isStale(ticket);
                                     co_return co_await std::move(stale);
                                 });
        auto replayed = replay.run(pending.quizzes);
        if (co_await std::move(replayed) == OfflineQuizReplay::Result::stale)
            co_return PushResult::stale;
    }
    auto staleBeforeStamp = isStale(ticket);
    if (co_await std::move(staleBeforeStamp))
        co_return PushResult::stale;

    // Stamps exactly the rows that were sent, using the time taken before they were read; a false
    // result means the epoch moved, and the push reports stale.
    auto stamp = epochCheckedTransaction(*deps_.database, epoch(), noted,
                                         [db, pushed = std::move(pending), stampTime](DbSession &s) {
                                             PendingSync::stamp(s, *db, pushed, stampTime);
                                         });
    if (!co_await std::move(stamp))
        co_return PushResult::stale;
    co_return PushResult::pushed;
}

QCoro::Task<MergeOutcome> CloudSyncManager::mergeSnapshot(CloudSnapshotPayload payload, std::optional<qint64> notedEpoch)
{
    auto self = shared_from_this();
    // Without a noted epoch the current one is read now, so a merge started outside a cycle still
    // checks against the session it began in.
    const std::optional<qint64> noted = notedEpoch ? notedEpoch : presentEpoch();
    const AppDatabase *db = deps_.database.get();
    const QDateTime stampTime = deps_.wallClock->now();
    bool merged = false;
    std::exception_ptr failure;
    try {
        auto merge = epochCheckedTransaction(*deps_.database, epoch(), noted,
                                             [db, payload = std::move(payload), stampTime](DbSession &s) {
                                                 SnapshotMerge::apply(s, *db, payload, stampTime);
                                             });
        merged = co_await std::move(merge);
    } catch (...) {
        failure = std::current_exception();
    }
    // Logged here and rethrown, so runCycle's catch logs it again and may schedule a retry.
    if (failure) {
        AppLogger::e(QStringLiteral("Failed to merge snapshot: ") + exceptionText(failure));
        std::rethrow_exception(failure);
    }
    // A transaction refused because the epoch moved is reported as sessionChanged, which stops the
    // cycle.
    if (!merged)
        co_return MergeOutcome::sessionChanged;
    AppLogger::d(QStringLiteral("Snapshot merged successfully."));
    co_return MergeOutcome::merged;
}

QCoro::Task<void> CloudSyncManager::mergeNinjaConfig(QJsonObject config, std::optional<qint64> notedEpoch)
{
    auto self = shared_from_this();
    const std::optional<qint64> noted = notedEpoch ? notedEpoch : presentEpoch();
    const NinjaConfigTable *table = &deps_.database->ninjaConfigTable();
    // Every config failure, including a config the companion cannot be built from, is logged and
    // swallowed, so it never stops the push that follows.
    try {
        const NinjaConfigTableCompanion row = SnapshotMerge::ninjaConfigCompanion(config, deps_.wallClock->now());
        auto write = epochCheckedTransaction(*deps_.database, epoch(), noted, [table, row](DbSession &s) {
            s.insertOnConflictUpdate(*table, row.toColumns(), {QStringLiteral("id")});
        });
        if (co_await std::move(write))
            AppLogger::d(QStringLiteral("Ninja config merged successfully."));
    } catch (...) {
        AppLogger::e(QStringLiteral("Failed to merge ninja config: ") + exceptionText(std::current_exception()));
    }
}

void CloudSyncManager::scheduleRetry()
{
    if (retryCount_ >= kMaxRetries) {
        AppLogger::w(QStringLiteral("Max sync retries reached. Will try again on next manual trigger or reconnect."));
        return;
    }
    // The delay doubles per retry: n = 0, 1, 2 gives 2, 4 and 8 seconds, and once retryCount_
    // reaches kMaxRetries no timer is set until the count is reset.
    const int n = retryCount_;
    retryCount_ = n + 1;
    const int delaySeconds = 1 << (n + 1);
    AppLogger::i(QStringLiteral("Scheduling sync retry %1 in %2 seconds...").arg(n + 1).arg(delaySeconds));
    // Any earlier timer is dropped first, so only one retry is pending at a time.
    dropRetryTimer();
    retryTimer_ = deps_.timers->createTimer();
    retryTimer_->setSingleShot(true);
    std::weak_ptr<CloudSyncManager> weak = weak_from_this();
    // Holds a weak reference so a pending retry does not keep the manager alive; the retry goes
    // through triggerSync with all of its checks.
    QObject::connect(retryTimer_.get(), &AppTimer::timeout, [weak]() {
        if (auto manager = weak.lock())
            spawnGuarded([manager]() { return manager->triggerSync(); });
    });
    retryTimer_->start(std::chrono::seconds(delaySeconds));
}

void CloudSyncManager::dropRetryTimer()
{
    if (!retryTimer_)
        return;
    retryTimer_->stop();
    // Later, not now: this may run inside the timer's own timeout.
    retryTimer_.release()->deleteLater();
}

void CloudSyncManager::startListening()
{
    // Cancels any earlier subscription, so repeated calls keep a single listener.
    connectivity_.cancel();
    std::weak_ptr<CloudSyncManager> weak = weak_from_this();
    connectivity_ = deps_.networkInfo->onConnectivityChanged().listen([weak](const bool &reachable) {
        auto manager = weak.lock();
        if (!manager || !reachable)
            return;
        // Regaining connectivity resets the backoff before syncing; losing it does nothing.
        manager->retryCount_ = 0;
        spawnGuarded([manager]() { return manager->triggerSync(); });
    });
}

void CloudSyncManager::stopListening()
{
    // Cancels the listener and any pending retry and resets the count; a cycle already running is
    // left to finish.
    connectivity_.cancel();
    dropRetryTimer();
    retryCount_ = 0;
}

QCoro::Task<void> CloudSyncManager::syncNow()
{
    auto self = shared_from_this();
    auto check = deps_.networkInfo->isConnected();
    if (!co_await std::move(check))
        co_return;

    // The forced sync runs on its own; this waits for it or for the limit, whichever comes first.
    struct Outcome {
        std::exception_ptr failure;
    };
    auto done = std::make_shared<CycleCompletion>();
    auto outcome = std::make_shared<Outcome>();
    // The forced run first waits for any cycle in flight, then clears lastStart_ so the debounce
    // lets it through; its failure is carried in outcome, and done is completed either way.
    spawnGuarded([self, done, outcome]() -> QCoro::Task<void> {
        try {
            if (auto running = self->inFlight_) {
                auto wait = running->wait();
                co_await std::move(wait);
            }
            self->lastStart_.reset();
            auto request = self->triggerSync();
            co_await std::move(request);
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        done->complete();
    });
    auto limit = deps_.timers->createTimer();
    limit->setSingleShot(true);
    bool timedOut = false;
    // On timeout the wait ends early while the spawned sync keeps running on its own.
    QObject::connect(limit.get(), &AppTimer::timeout, done.get(), [&timedOut, done]() {
        timedOut = true;
        done->complete();
    });
    // If the forced sync finished without suspending there is nothing to wait for, and the timer
    // is never started.
    if (!done->isDone()) {
        limit->start(kSyncNowLimit);
        auto wait = done->wait();
        co_await std::move(wait);
    }
    limit->stop();
    // A timeout returns normally even if the sync fails later; only a failure seen before the
    // limit is rethrown.
    if (timedOut) {
        AppLogger::w(QStringLiteral("syncNow: still uploading after 5 s."));
        co_return;
    }
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
}
