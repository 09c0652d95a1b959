#pragma once

#include "app/core/db/app_database.h"
#include "app/core/network/network_info.h"
#include "app/core/services/app_clock.h"
#include "app/core/sync/cloud_snapshot_payload.h"
#include "app/core/sync/cycle_completion.h"
#include "app/core/sync/merge_outcome.h"
#include "app/core/sync/sync_repository.h"
#include "app/core/sync/sync_session_gate.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"
#include "app/core/utils/wall_clock.h"
#include "app/core/sync/quiz_replay_client.h"
#include "app/platform/preferences_store.h"
#include "app/platform/timer_factory.h"

#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

// Keeps the learner's local progress and the backend in step. Anyone may ask for a sync; the manager decides
// whether a cycle runs (gate, one at a time, 10 s debounce, internet), and runs each in one order: pull and
// merge the snapshot, pull and merge the tuning, push what is pending, replay offline quizzes, stamp, and
// pull again after a push. Failed cycles are retried after 2, 4, 8, 16 and 32 s.
class CloudSyncManager : public std::enable_shared_from_this<CloudSyncManager> {
public:
    struct Dependencies {
        std::shared_ptr<AppDatabase> database{};
        std::shared_ptr<SyncRepository> syncRepository{};
        std::shared_ptr<QuizReplayClient> quizRepository{};
        std::shared_ptr<SyncSessionGate> gate{}; // none: nothing is gated and no cycle goes stale
        std::shared_ptr<INetworkInfo> networkInfo{};
        std::shared_ptr<PreferencesStore> preferences{};
        std::shared_ptr<TimerFactory> timers{};
        std::shared_ptr<AppClock> monotonicClock{};
        std::shared_ptr<WallClock> wallClock{};
        // Told once per cycle that pushed progress and merged the fresh snapshot; none: nobody is told.
        std::shared_ptr<Stream<std::monostate>> uploaded{};
    };

    static constexpr int kMaxRetries = 5;
    static constexpr std::chrono::seconds kDebounce{10};
    static constexpr std::chrono::seconds kSyncNowLimit{5};

    explicit CloudSyncManager(Dependencies deps);
    ~CloudSyncManager();
    CloudSyncManager(const CloudSyncManager &) = delete;
    CloudSyncManager &operator=(const CloudSyncManager &) = delete;

    // Requests a cycle; completes when the request was skipped or the cycle it started has ended.
    QCoro::Task<void> triggerSync();
    // Waits for a running cycle, then runs a fresh one regardless of the debounce; gives up waiting after 5 s
    // (the cycle goes on by itself). Returns at once when offline.
    QCoro::Task<void> syncNow();
    // Requests a sync whenever the internet becomes reachable (replacing an earlier subscription).
    void startListening();
    // Stops that, cancels a pending retry and resets the retry count. A running cycle goes on.
    void stopListening();

    // The push step of a cycle: true when data was pushed and stamped.
    QCoro::Task<bool> executeSyncInternal(std::optional<SyncTicket> ticket);
    // Folds a snapshot into the local store as one transaction that is rolled back when the session epoch has
    // moved from `epoch` (default: its value now) by the time it would commit; the rows the snapshot covers are
    // stamped as uploaded (see SnapshotMerge::apply). Failures are logged and passed on.
    QCoro::Task<MergeOutcome> mergeSnapshot(CloudSnapshotPayload payload, std::optional<qint64> epoch = std::nullopt);
    // Stores the sanitised tuning row; never fails (a failure is logged).
    QCoro::Task<void> mergeNinjaConfig(QJsonObject config, std::optional<qint64> epoch = std::nullopt);

    int retryCount() const { return retryCount_; }
    bool isListening() const { return connectivity_.active(); }
    bool isCycleRunning() const { return inFlight_ != nullptr; }

private:
    enum class PushResult { pushed, nothing, stale };

    QCoro::Task<void> runCycle();
    QCoro::Task<PushResult> pushStep(std::optional<SyncTicket> ticket);
    QCoro::Task<bool> isStale(std::optional<SyncTicket> ticket);
    // Pulls the snapshot and merges it; true when the cycle must stop there (stale ticket or changed session).
    QCoro::Task<bool> pullAndMerge(std::optional<SyncTicket> ticket, std::optional<qint64> epoch);
    void scheduleRetry();
    void dropRetryTimer();
    std::optional<qint64> presentEpoch() const;
    std::shared_ptr<SessionEpoch> epoch() const;

    Dependencies deps_;
    std::optional<std::chrono::milliseconds> lastStart_; // on the monotonic clock
    std::shared_ptr<CycleCompletion> inFlight_;
    bool checkingReachability_ = false;
    int retryCount_ = 0;
    std::unique_ptr<AppTimer> retryTimer_;
    Subscription connectivity_;
};
