/*
 * Tests CloudSyncManager against SyncFixture's fake server, fake time, fake network and the real
 * database. They cover debouncing, offline and gated skips, dropped duplicate requests,
 * push-then-pull, the retry ladder, syncNow's wait and limit, cycles made stale by a session
 * change, and what the pending-sync counter reports after pushes and sign-ins. Most tests run
 * triggerSync to completion through runTask. Where a request must stay open, Started launches it
 * while the test advances fake time and polls with waitUntil. The checks count log lines, server
 * requests and database rows.
 */
#include "app/core/sync/pending_sync_counter.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/zuno/data/zuno_progress_local_source.h"
#include "tests/support/task_probe.h"
#include "tests/support/unresponsive_port.h"
#include "tests/sync/sync_fixture.h"

#include <QJsonDocument>
#include <QSemaphore>

namespace {

using namespace std::chrono_literals;

// Starts a task and records when it has ended.
struct Started {
    // The wrapper coroutine swallows any exception, so done becomes true whether the task fails or
    // succeeds. The flag is shared so the coroutine can still set it after this object is gone.
    explicit Started(QCoro::Task<void> task) : done(std::make_shared<bool>(false))
    {
        [](QCoro::Task<void> t, std::shared_ptr<bool> d) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
            }
            *d = true;
        }(std::move(task), done);
    }
    std::shared_ptr<bool> done;
};

// Matches whole messages only; for prefix lines such as "Sync failed: ", tests use
// LogCapture::contains or startsWith instead.
int logCount(const QString &message)
{
    int n = 0;
    for (const LogEntry &entry : LogCapture::entries())
        n += entry.message == message ? 1 : 0;
    return n;
}

class CloudSyncManagerTest : public SyncFixture {
protected:
    // Each test starts with an empty sync reply, no dirty rows and an empty log, so the first
    // trigger pulls once and logs "Nothing to sync.".
    void SetUp() override
    {
        serveEmptySync();
        markAllClean();
        LogCapture::clear();
    }
    void trigger() { runTask(manager->triggerSync()); }
};

} // namespace

TEST_F(CloudSyncManagerTest, RequestTable)
{
    // Debounce on the monotonic clock: 9 s is skipped, 10 s runs, and a wall clock set back blocks nothing.
    trigger();
    EXPECT_EQ(snapshotPulls(), 1);
    EXPECT_EQ(logCount("Starting cloud sync cycle..."), 1);
    EXPECT_EQ(logCount("Nothing to sync."), 1);
    // 9 s after the first start is inside the 10 s debounce; 1 s more makes exactly 10 s, and that
    // trigger runs.
    time->advance(9s);
    trigger();
    EXPECT_EQ(snapshotPulls(), 1);
    EXPECT_EQ(logCount("Skipping triggerSync: debounced (less than 10s since last sync)."), 1);
    time->advance(1s);
    trigger();
    EXPECT_EQ(snapshotPulls(), 2);
    // The wall clock goes back a day while the monotonic clock moves 10 s, and the pull still
    // runs, so the debounce reads only elapsed monotonic time.
    time->setWallClock(time->now().addDays(-1));
    time->advance(10s);
    trigger();
    EXPECT_EQ(snapshotPulls(), 3);

    // Offline: nothing, silently.
    time->advance(10s);
    // With the network down, a trigger neither pulls nor logs anything at all.
    network->online = false;
    LogCapture::clear();
    trigger();
    EXPECT_EQ(snapshotPulls(), 3);
    EXPECT_TRUE(LogCapture::entries().isEmpty());
    network->online = true;

    // Gated pupil session: refused with the log line; merged in this epoch: runs.
    signInPupil();
    // The merged epoch is set one below what bump returns, so the gate stays shut. Setting it to
    // the current epoch opens the gate, and the pull then carries the pupil's token.
    gate->setMergedEpoch(epoch->bump() - 1);
    trigger();
    EXPECT_EQ(snapshotPulls(), 3);
    EXPECT_EQ(logCount("Skipping sync: sync gated until the student snapshot merges."), 1);
    gate->setMergedEpoch(epoch->value());
    trigger();
    EXPECT_EQ(snapshotPulls(), 4);
    EXPECT_EQ(server.requests("GET", "/sync/snapshot").last().header("authorization"), "Bearer " + kSyncPupilToken.toUtf8());

    // In flight: a second request is dropped without a word.
    time->advance(10s);
    // The 100 ms reply keeps the first cycle open, so the second trigger arrives while the first
    // is in flight.
    server.on("GET", "/sync/snapshot", FakeReply::json(200, QJsonObject{}).after(100ms));
    Started first(manager->triggerSync());
    LogCapture::clear();
    trigger();
    EXPECT_TRUE(LogCapture::entries().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return *first.done; }));
    EXPECT_EQ(snapshotPulls(), 5);
}

TEST_F(CloudSyncManagerTest, TwoRequestsRacingThroughTheReachabilityCheckStartOneCycle)
{
    // Holding the reachability checks parks the first request inside its check. The second is
    // dropped before starting a check of its own, which leaves one check and one pull.
    network->holdChecks();
    Started a(manager->triggerSync());
    Started b(manager->triggerSync());
    EXPECT_TRUE(*b.done); // dropped at once
    network->releaseChecks();
    ASSERT_TRUE(waitUntil([&] { return *a.done; }));
    EXPECT_EQ(snapshotPulls(), 1);
    EXPECT_EQ(network->checks, 1);
}

TEST_F(CloudSyncManagerTest, PushStampsAndPullsAgain)
{
    int uploads = 0;
    // Counts upload notifications; the wait below shows exactly one arrives per push.
    Subscription counting = uploaded->listen([&](const std::monostate &) { ++uploads; });
    touchMaths(nowSeconds(), 40);
    // Maths progress changed now and a pending match make the cycle push; the logged reasons name
    // only those two.
    exec("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, sync_status) VALUES "
         "('m1', 'speed_race', 'Ana', 'win', 3, 1714557600, 'pending_sync')",
         {}, {"match_history"});
    trigger();
    ASSERT_EQ(bulkPushes(), 1);
    ASSERT_TRUE(waitUntil([&] { return uploads == 1; }));
    const QJsonObject body = lastBulkBody();
    EXPECT_EQ(body.value("mathsProgress").toObject().value("totalXp").toInt(), 40);
    EXPECT_EQ(body.value("newMatchHistory").toArray().size(), 1);
    EXPECT_FALSE(body.contains("ninjaProgress"));
    // A successful push is followed by another pull, so one trigger gives two pulls.
    EXPECT_EQ(snapshotPulls(), 2);
    EXPECT_TRUE(LogCapture::contains("executeSyncInternal pushing because: mathsToSync=true, ninjaToSync=false, zunoToSync=false, "
                                     "zunoLevelsToSync=false, streakToSync=false, pendingQuizzes=false, pendingMatches=true"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM match_history WHERE sync_status = 'synced'"), 1);
    // Read back as it was pushed: stamped, so the next cycle pushes it only once it changes again.
    EXPECT_EQ(scalar("SELECT last_synced_local FROM maths_progress"), nowSeconds());
    time->advance(10s);
    trigger();
    EXPECT_EQ(bulkPushes(), 1) << "nothing changed since: nothing to push";
    touchMaths(nowSeconds(), 41);
    time->advance(10s);
    trigger();
    EXPECT_EQ(lastBulkBody().value("mathsProgress").toObject().value("totalXp").toInt(), 41);
}

TEST_F(CloudSyncManagerTest, OnlyAQuizPendingPostsAnEmptyBody)
{
    exec("INSERT INTO quiz_attempts (week_id, age_category, sync_status, total_questions) VALUES "
         "('2026-W10', 'beginner', 'completed_pending_sync', 1)",
         {}, {"quiz_attempts"});
    trigger();
    ASSERT_EQ(bulkPushes(), 1);
    EXPECT_EQ(lastBulkBody(), QJsonObject{});
}

TEST_F(CloudSyncManagerTest, RetryInsideTheDebounceIsSkippedAndACompletedCycleResets)
{
    // The first pull fails with 500 and the second would succeed. The retry is due 2 s later, but
    // that is inside the 10 s debounce from the failed start, so it is skipped and never
    // rescheduled. Only a later manual trigger pulls again, and it resets retryCount to 0.
    server.on("GET", "/sync/snapshot", QList<FakeReply>{FakeReply::error(500, "INTERNAL", "boom"), FakeReply::json(200, QJsonObject{})});
    trigger();
    EXPECT_EQ(manager->retryCount(), 1);
    EXPECT_EQ(logCount("Scheduling sync retry 1 in 2 seconds..."), 1);
    EXPECT_TRUE(LogCapture::contains("Sync failed: "));
    time->advance(2s);
    ASSERT_TRUE(waitUntil([&] { return logCount("Skipping triggerSync: debounced (less than 10s since last sync).") == 1; }));
    EXPECT_EQ(snapshotPulls(), 1);
    time->advance(60s);
    EXPECT_EQ(snapshotPulls(), 1); // no further retry by itself
    trigger();
    EXPECT_EQ(snapshotPulls(), 2);
    EXPECT_EQ(manager->retryCount(), 0);
}

TEST_F(CloudSyncManagerTest, RetryLadderOfConnectTimeOutsThenMaximumThenReconnectResets)
{
    UnresponsivePort port;
    // Without a full backlog a connect could fail at once instead of hanging, and the time-out
    // ladder would not happen.
    ASSERT_TRUE(port.ready());
    // The manager is rebuilt over an API client aimed at the unresponsive port, so every snapshot
    // request times out at connect.
    auto slowApi = std::make_shared<APIClient>(APIClient::Options{port.baseUrl(), std::nullopt, {}, tokens, time, time});
    syncRepository = std::make_shared<SyncRepository>(slowApi, time);
    manager = makeManager(gate);

    // Each cycle fails after two 15 s connect time-outs, so every retry outlasts the debounce.
    auto failOneCycle = [&](int failuresSoFar) {
        // One cycle: after 15 s the first connect times out and is retried once; after 15 s more
        // the cycle fails. failuresSoFar is how many "Sync failed: " lines earlier cycles logged.
        const int warningsBefore = logCount("Connect timed out on /sync/snapshot; retrying once");
        time->advance(15s);
        ASSERT_TRUE(waitUntil([&] { return logCount("Connect timed out on /sync/snapshot; retrying once") > warningsBefore; }));
        time->advance(15s);
        ASSERT_TRUE(waitUntil([&] {
            int failed = 0;
            for (const LogEntry &e : LogCapture::entries())
                failed += e.message.startsWith("Sync failed: ") ? 1 : 0;
            return failed > failuresSoFar;
        }));
    };
    Started first(manager->triggerSync());
    for (int n = 0; n < 6; ++n) {
        failOneCycle(n);
        if (n < 5) {
            // Delays double from 2 s: retries 1 to 5 wait 2, 4, 8, 16 and 32 s, and the sixth
            // failure reaches the cap of 5.
            const int delay = 1 << (n + 1);
            ASSERT_EQ(logCount(QStringLiteral("Scheduling sync retry %1 in %2 seconds...").arg(n + 1).arg(delay)), 1);
            time->advance(std::chrono::seconds(delay)); // the retry starts the next cycle
        }
    }
    EXPECT_EQ(logCount("Max sync retries reached. Will try again on next manual trigger or reconnect."), 1);
    EXPECT_EQ(manager->retryCount(), 5);
    // With the cap reached, 120 s pass and no timer is left, so nothing retries by itself.
    time->advance(120s);
    EXPECT_EQ(time->activeTimers(), 0);

    // The internet returning resets the count and requests a sync.
    manager->startListening();
    // A reconnect report sets retryCount back to 0 and starts a cycle. Disposing the API client
    // ends the hanging request so the cycle can finish.
    network->report(true);
    ASSERT_TRUE(waitUntil([&] { return manager->isCycleRunning(); }));
    EXPECT_EQ(manager->retryCount(), 0);
    manager->stopListening();
    slowApi->dispose();
    ASSERT_TRUE(waitUntil([&] { return !manager->isCycleRunning(); }));
}

TEST_F(CloudSyncManagerTest, SyncNowOfflineDuringACycleAndAtItsLimit)
{
    network->online = false;
    // syncNow while offline sends nothing.
    runTask(manager->syncNow());
    EXPECT_EQ(snapshotPulls(), 0);
    network->online = true;

    // During a cycle: waits for it, then runs a fresh one although the last start is under 10 s ago.
    server.on("GET", "/sync/snapshot", FakeReply::json(200, QJsonObject{}).after(100ms));
    // syncNow waits for the running cycle, then runs its own even though the last start was under
    // 10 s ago, which makes two pulls.
    Started running(manager->triggerSync());
    runTask(manager->syncNow());
    EXPECT_TRUE(*running.done);
    EXPECT_EQ(snapshotPulls(), 2);

    // At its limit: gives up after 5 s; the cycle goes on.
    server.on("GET", "/sync/snapshot", FakeReply::neverAnswer());
    Started forced(manager->syncNow());
    ASSERT_TRUE(waitUntil([&] { return snapshotPulls() == 3; }));
    time->advance(4999ms);
    EXPECT_FALSE(*forced.done);
    time->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return *forced.done; }));
    EXPECT_EQ(logCount("syncNow: still uploading after 5 s."), 1);
    EXPECT_TRUE(manager->isCycleRunning());
    api->dispose();
    ASSERT_TRUE(waitUntil([&] { return !manager->isCycleRunning(); }));
    manager->stopListening();
}

namespace {

// How the session moves: the epoch is bumped, or a different pupil's token is saved.
enum class Move { epoch, token };
// The reply the session change rides on, in the order the cycle makes its requests; the test
// compares values with <=, so this order matters.
enum class When { afterPull, afterTuning, afterPush, betweenAnswers, beforeStamps };

struct StaleCase {
    When when;
    Move move;
};

} // namespace

class SyncStalenessTest : public SyncFixture, public ::testing::WithParamInterface<StaleCase> {
protected:
    // The pupil is signed in with the gate open. Maths progress is dirty (70 XP, changed 10 s
    // ago), and a completed quiz with two answers is pending under attempt id att-1.
    void SetUp() override
    {
        signInPupil();
        gate->setMergedEpoch(epoch->value());
        markAllClean();
        // A best streak the back end lacks: the snapshot's merge leaves the row unsent.
        exec("UPDATE maths_progress SET highest_streak = 4", {}, {"maths_progress"});
        touchMaths(nowSeconds() - 10, 70);
        exec("INSERT INTO quiz_attempts (week_id, age_category, answers_json, sync_status, total_questions) VALUES "
             "('2026-W10', 'beginner', '[1, 2]', 'completed_pending_sync', 2)",
             {}, {"quiz_attempts"});
        prefs->setString("quiz_backend_attempt_id_2026-W10", "att-1");
        LogCapture::clear();
    }
    // Ends or changes the session while the server handles the request.
    FakeReply moveSession(FakeReply reply)
    {
        // Runs inside a server handler, so the change happens after the server has the request and
        // before the client reads the reply. The token save is started without being awaited.
        if (GetParam().move == Move::epoch)
            epoch->bump();
        else
            spawnGuarded(tokens->saveStudentSession(QStringLiteral("the-next-pupil-token"), false, QStringLiteral("pupil-2")));
        return reply;
    }
};

TEST_P(SyncStalenessTest, AStaleCycleSendsAndWritesNothingFurther)
{
    const When when = GetParam().when;
    const QJsonObject serverProgress{{"mathsProgress", QJsonObject{{"totalXp", 5000}}}};
    // Each handler moves the session only when its own step is the case's point.
    server.handle("GET", "/sync/snapshot", [&](const RecordedRequest &) {
        const FakeReply reply = FakeReply::json(200, serverProgress);
        return when == When::afterPull ? moveSession(reply) : reply;
    });
    server.handle("GET", "/games/ninja-config", [&](const RecordedRequest &) {
        const FakeReply reply = FakeReply::json(200, QJsonObject{{"minFallTime", 3}});
        return when == When::afterTuning ? moveSession(reply) : reply;
    });
    server.handle("POST", "/sync/bulk", [&](const RecordedRequest &) {
        const FakeReply reply = FakeReply::json(200, QJsonObject{});
        return when == When::afterPush ? moveSession(reply) : reply;
    });
    server.handle("POST", "/quiz/attempt/att-1/answer", [&](const RecordedRequest &) {
        const FakeReply reply = FakeReply::json(200, QJsonObject{});
        return when == When::betweenAnswers ? moveSession(reply) : reply;
    });
    server.handle("POST", "/quiz/attempt/att-1/finish", [&](const RecordedRequest &) {
        const FakeReply reply = FakeReply::json(200, QJsonObject{{"totalScore", 9}, {"rank", 1}, {"correctAnswers", 1},
                                                                 {"baseScore", 9}, {"speedBonus", 0}});
        return when == When::beforeStamps ? moveSession(reply) : reply;
    });

    runTask(manager->triggerSync());

    // The last request the server saw must be the one whose reply moved the session.
    const QList<RecordedRequest> seen = server.requests();
    const QString last = seen.last().method + " " + seen.last().path;
    const QMap<When, QString> lastRequest{{When::afterPull, "GET /sync/snapshot"},
                                          {When::afterTuning, "GET /games/ninja-config"},
                                          {When::afterPush, "POST /sync/bulk"},
                                          {When::betweenAnswers, "POST /quiz/attempt/att-1/answer"},
                                          {When::beforeStamps, "POST /quiz/attempt/att-1/finish"}};
    EXPECT_EQ(last, lastRequest[when]) << "the server saw nothing after the session moved";
    // Moving at the first answer leaves 1 answer sent. Moving at finish comes after both answers,
    // which makes 2. Moves at earlier steps happen before any answer is sent.
    EXPECT_EQ(server.count("POST", "/quiz/attempt/att-1/answer"), when == When::betweenAnswers ? 1 : (when == When::beforeStamps ? 2 : 0));
    // Nothing written after the move; the pending rows stay pending; no retry.
    if (when == When::afterPull) {
        // The server's 5000 XP is not merged; the local 70 stays.
        EXPECT_EQ(scalar("SELECT total_xp FROM maths_progress"), 70);
    }
    // A tuning value that came at or after the move is never stored.
    if (when <= When::afterTuning) {
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ninja_config_table WHERE min_fall_time = 3"), 0);
    }
    // The maths row stays dirty, the quiz stays pending, the attempt id is kept, and there is no
    // retry, no timer and no failure log: a stale cycle stops quietly.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM maths_progress WHERE last_modified_local > last_synced_local"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM quiz_attempts WHERE sync_status = 'completed_pending_sync'"), 1);
    EXPECT_TRUE(prefs->getString("quiz_backend_attempt_id_2026-W10"));
    EXPECT_EQ(manager->retryCount(), 0);
    EXPECT_EQ(time->activeTimers(), 0);
    EXPECT_FALSE(LogCapture::contains("Sync failed"));
}

INSTANTIATE_TEST_SUITE_P(Moves, SyncStalenessTest,
                         ::testing::Values(StaleCase{When::afterPull, Move::epoch}, StaleCase{When::afterPull, Move::token},
                                           StaleCase{When::afterTuning, Move::epoch}, StaleCase{When::afterTuning, Move::token},
                                           StaleCase{When::afterPush, Move::epoch}, StaleCase{When::afterPush, Move::token},
                                           StaleCase{When::betweenAnswers, Move::epoch},
                                           StaleCase{When::betweenAnswers, Move::token},
                                           StaleCase{When::beforeStamps, Move::epoch}, StaleCase{When::beforeStamps, Move::token}));

TEST_F(CloudSyncManagerTest, AMergeQueuedBehindTheWipeLeavesTheDefaults)
{
    exec("UPDATE maths_progress SET total_xp = 300", {}, {"maths_progress"});
    const qint64 noted = epoch->value();
    // The semaphore blocks the database worker, so the wipe and then the merge queue behind it in
    // that order. After release the wipe runs first. The merge, holding an epoch now one behind,
    // reports sessionChanged and writes nothing, leaving 0 XP and no level rows.
    auto hold = std::make_shared<QSemaphore>();
    Started blocker(db->run([hold](DbSession &) { hold->acquire(); }));
    // The session ends: the epoch moves and the wipe is queued; the ended learner's merge is queued behind it.
    epoch->bump();
    Started wipe(db->clearAllData());
    auto merge = manager->mergeSnapshot(
        CloudSnapshotPayload::fromJson(QJsonObject{{"mathsProgress", QJsonObject{{"totalXp", 900}}},
                                                   {"zunoLevelProgress", QJsonArray{QJsonObject{{"levelId", 1}, {"starsEarned", 3}}}}},
                                       time->now()),
        noted);
    hold->release();
    EXPECT_EQ(runTask(std::move(merge)), MergeOutcome::sessionChanged);
    ASSERT_TRUE(waitUntil([&] { return *wipe.done; }));
    EXPECT_EQ(scalar("SELECT total_xp FROM maths_progress"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM zuno_level_progress"), 0);
}

namespace {

// What happens while the bulk reply is held for a second of fake time.
enum class DuringUpload { nothing, clockBack, clockBackAndAGame, levelsReplaced };
// What happens after the push and before the count is read.
enum class AfterPush { nothing, aGame, oneSecondThenAGame, clockBackThenAGame };

struct UploadStampCase {
    const char *name;
    bool clockBackBeforePush;   // set back an hour between the game and the push
    DuringUpload during;
    AfterPush after;
    int uploadStatus;           // the back end's answer to the first upload
    qint64 unsentAfterPush;     // what the sign-out's count says right after the first push
    std::optional<int> nextMathsXp; // the maths total the next push carries (none: not in it)
    QList<int> nextLevels;      // the levels the next push carries
};

// Lets gtest print the case's name in failure messages.
void PrintTo(const UploadStampCase &c, std::ostream *out) { *out << c.name; }

} // namespace

// A real manager over the real database and the fake back end: after a push the counter says 0 only when the
// push carried every change and the back end answered, and any write afterwards goes with the next push.
class CloudSyncManagerUploadStampTest : public SyncFixture, public ::testing::WithParamInterface<UploadStampCase> {
protected:
    void SetUp() override
    {
        serveEmptySync();
        // Ties the server's reply delays to the fake clock, so a reply with .after(1s) arrives
        // only when the test advances that second.
        server.setTimers(time.get());
        markAllClean();
        // Two Zuno levels and 40 XP earned in this session, all in the push's second.
        const qint64 earnedAt = nowSeconds();
        // Both levels were modified 100 s after their last sync, and the 40 XP game comes next, so
        // the first push carries maths and levels 3 and 4.
        exec("INSERT INTO zuno_level_progress (level_id, stars_earned, last_modified_local, last_synced_local) "
             "VALUES (3, 2, ?, ?), (4, 1, ?, ?)",
             {earnedAt, earnedAt - 100, earnedAt, earnedAt - 100}, {"zuno_level_progress"});
        game(40);
    }
    void trigger() { runTask(manager->triggerSync()); }
    void game(qint64 xp) { runTask(db->mathsDao().addTotalXp(xp, time->now())); }
    void clockBackAnHour() { time->setWallClock(time->now().addSecs(-3600)); }
    // The same count the sign-out reads, taken over this database.
    qint64 unsent() { return runTask(PendingSyncCounter(*db).count()); }
};

namespace {
// What a push carried of the maths XP and the puzzle levels, against what a case expects of it.
void expectCarriedProgress(const QJsonObject &body, std::optional<int> mathsXp, const QList<int> &levels)
{
    // With no expected XP, only the levels are compared; whether mathsProgress is present is
    // checked by the caller.
    if (mathsXp) {
        EXPECT_EQ(body.value("mathsProgress").toObject().value("totalXp").toInt(), *mathsXp);
    }
    QList<int> carried;
    for (const QJsonValue &level : body.value("zunoLevelProgress").toArray())
        carried << level.toObject().value("levelId").toInt();
    EXPECT_EQ(carried, levels);
}
} // namespace

TEST_P(CloudSyncManagerUploadStampTest, AWriteAfterThePushIsUnsentUntilAPushCarriesIt)
{
    const UploadStampCase &c = GetParam();
    if (c.clockBackBeforePush)
        clockBackAnHour();

    // Any status but 200 becomes an error reply. For example, 500 leaves maths and both levels
    // unsent, so after one more game the count is 3.
    const FakeReply answer = c.uploadStatus == 200 ? FakeReply::json(200, QJsonObject{})
                                                   : FakeReply::error(c.uploadStatus, "INTERNAL", "upload failed");
    if (c.during == DuringUpload::nothing) {
        server.on("POST", "/sync/bulk", answer);
        trigger();
    } else {
        // The back end holds its answer for a second of the fake clock while the pupil plays on.
        server.on("POST", "/sync/bulk", FakeReply(answer).after(1s));
        // Started instead of runTask, so the test can act while the reply is held.
        Started push(manager->triggerSync());
        ASSERT_TRUE(waitUntil([&] { return bulkPushes() == 1; }));
        // Every case except levelsReplaced sets the clock back an hour during the upload.
        if (c.during != DuringUpload::levelsReplaced)
            clockBackAnHour();
        if (c.during == DuringUpload::clockBackAndAGame)
            game(10);
        if (c.during == DuringUpload::levelsReplaced) {
            // All levels are deleted and level 3 is earned again with 1 star during the upload.
            // The next push then carries only level 3 and no maths.
            exec("DELETE FROM zuno_level_progress", {}, {"zuno_level_progress"});
            runTask(ZunoProgressLocalSource(db).saveBestStars(3, 1, time->now()));
        }
        time->advance(1s);
        ASSERT_TRUE(waitUntil([&] { return *push.done; }));
    }
    ASSERT_EQ(bulkPushes(), 1);
    EXPECT_EQ(lastBulkBody().value("mathsProgress").toObject().value("totalXp").toInt(), 40);

    if (c.after == AfterPush::oneSecondThenAGame)
        time->advance(1s);
    if (c.after == AfterPush::clockBackThenAGame)
        clockBackAnHour();
    if (c.after != AfterPush::nothing)
        game(10);
    EXPECT_EQ(unsent(), c.unsentAfterPush);

    // The next sync, 10 s later, carries what the first did not.
    server.on("POST", "/sync/bulk", FakeReply::json(200, QJsonObject{}));
    time->advance(10s);
    trigger();
    // No expected XP and no levels means nothing is unsent, so no second push may happen.
    if (!c.nextMathsXp && c.nextLevels.isEmpty()) {
        EXPECT_EQ(bulkPushes(), 1) << "nothing unsent, nothing pushed";
    } else {
        ASSERT_EQ(bulkPushes(), 2);
        const QJsonObject body = lastBulkBody();
        EXPECT_EQ(body.contains("mathsProgress"), c.nextMathsXp.has_value());
        expectCarriedProgress(body, c.nextMathsXp, c.nextLevels);
    }
    EXPECT_EQ(unsent(), 0) << "a whole upload leaves nothing unsent";
}

// Worked example: AGameInThePushsSecond plays 10 XP in the same second as the push. The count is
// 1, and the next push carries 40 + 10 = 50 XP.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudSyncManagerUploadStampTest,
    ::testing::Values(
        UploadStampCase{"AWholeUpload", false, DuringUpload::nothing, AfterPush::nothing, 200, 0, std::nullopt, {}},
        UploadStampCase{"AGameInThePushsSecond", false, DuringUpload::nothing, AfterPush::aGame, 200, 1, 50, {}},
        UploadStampCase{"AGameOneSecondLater", false, DuringUpload::nothing, AfterPush::oneSecondThenAGame, 200, 1, 50, {}},
        UploadStampCase{"ClockBackBetweenGameAndPush", true, DuringUpload::nothing, AfterPush::nothing, 200, 0, std::nullopt, {}},
        UploadStampCase{"ClockBackBetweenGameAndPushThenAGame", true, DuringUpload::nothing, AfterPush::aGame, 200, 1, 50, {}},
        UploadStampCase{"ClockBackAfterThePushThenAGame", false, DuringUpload::nothing, AfterPush::clockBackThenAGame, 200, 1, 50, {}},
        UploadStampCase{"ClockBackDuringTheUploadThenAGame", false, DuringUpload::clockBack, AfterPush::aGame, 200, 1, 50, {}},
        UploadStampCase{"ClockBackAndAGameDuringTheUpload", false, DuringUpload::clockBackAndAGame, AfterPush::nothing, 200, 1, 50, {}},
        UploadStampCase{"LevelsDeletedAndOneEarnedAgainDuringTheUpload", false, DuringUpload::levelsReplaced, AfterPush::nothing,
                        200, 1, std::nullopt, {3}},
        UploadStampCase{"TheBackEndRefusesTheUpload", false, DuringUpload::nothing, AfterPush::aGame, 500, 3, 50, {3, 4}}),
    [](const ::testing::TestParamInfo<UploadStampCase> &info) { return std::string(info.param.name); });

// Declared first so a case's play function can take the fixture by reference.
class CloudSyncManagerSignInCountTest;

namespace {

struct SignInCountCase {
    const char *name;
    // What happens after the sign-in's merge, before the sign-out counts.
    std::function<void(CloudSyncManagerSignInCountTest &)> play;
    qint64 unsent;             // the sign-out's count
    QStringList nextCarries;   // the parts of the next push's body (none: no push)
    std::optional<int> nextMathsXp;
    QList<int> nextLevels;
};

// Lets gtest print the case's name in failure messages.
void PrintTo(const SignInCountCase &c, std::ostream *out) { *out << c.name; }

} // namespace

// A pupil's sign-in merges the back end's snapshot into a store a wipe left (no Raduza Dired progress on the back
// end yet); then the case plays. Over the real database and the fake back end, the sign-out's count says exactly
// what the next push carries, whatever the wall clock did, and that push leaves nothing unsent.
class CloudSyncManagerSignInCountTest : public SyncFixture, public ::testing::WithParamInterface<SignInCountCase> {
protected:
    // Serves kSnapshot for later pulls and merges it as the sign-in, asserting it merged.
    // signedInAt records the merge time, which ninjaRunAt offsets from.
    void SetUp() override
    {
        serveEmptySync();
        server.on("GET", "/sync/snapshot", FakeReply::json(200, kSnapshot));
        signedInAt = time->now();
        ASSERT_EQ(runTask(manager->mergeSnapshot(CloudSnapshotPayload::fromJson(kSnapshot, time->now()))), MergeOutcome::merged);
    }

public:
    void clockBackAnHour() { time->setWallClock(time->now().addSecs(-3600)); }
    // Stamps a ninja run at an offset from the sign-in, e.g. -3600 puts it an hour before.
    void ninjaRunAt(qint64 secondsFromSignIn) { runTask(db->ninjaDao().recordRun(20, 4, signedInAt.addSecs(secondsFromSignIn))); }
    void game(qint64 xp) { runTask(db->mathsDao().addTotalXp(xp, time->now())); }
    void firstStars(int level, int stars) { runTask(ZunoProgressLocalSource(db).saveBestStars(level, stars, time->now())); }
    // A sync 10 s on; the back end answers the upload with `status`.
    void sync(int status = 200)
    {
        server.on("POST", "/sync/bulk",
                  status == 200 ? FakeReply::json(200, QJsonObject{}) : FakeReply::error(status, "INTERNAL", "upload failed"));
        time->advance(10s);
        runTask(manager->triggerSync());
    }
    qint64 unsent() { return runTask(PendingSyncCounter(*db).count()); }

    // The back end has maths, Zuno section and levels 1 and 2, and a daily streak, but no ninja
    // progress.
    const QJsonObject kSnapshot = QJsonDocument::fromJson(R"({
        "mathsProgress": {"totalXp": 720, "highestStreak": 6, "gamesPlayed": 12},
        "zunoProgress": {"highestUnlockedSection": 2},
        "zunoLevelProgress": [{"levelId": 1, "starsEarned": 3}, {"levelId": 2, "starsEarned": 1}],
        "dailyStreak": {"currentStreak": 2, "longestStreak": 5, "lastPlayedDate": "2026-03-01",
                        "playedDates": ["2026-02-28", "2026-03-01"]}})").object();
    QDateTime signedInAt;
};

TEST_P(CloudSyncManagerSignInCountTest, TheCountIsWhatTheNextPushCarries)
{
    const SignInCountCase &c = GetParam();
    c.play(*this);
    EXPECT_EQ(unsent(), c.unsent);

    const int pushesBefore = bulkPushes();
    sync();
    if (c.nextCarries.isEmpty()) {
        EXPECT_EQ(bulkPushes(), pushesBefore) << "nothing unsent, nothing pushed";
    } else {
        ASSERT_EQ(bulkPushes(), pushesBefore + 1);
        const QJsonObject body = lastBulkBody();
        // Keys are sorted before comparing, so each case lists nextCarries in sorted order.
        QStringList carried = body.keys();
        carried.sort();
        EXPECT_EQ(carried, c.nextCarries);
        expectCarriedProgress(body, c.nextMathsXp, c.nextLevels);
    }
    EXPECT_EQ(unsent(), 0) << "a whole upload leaves nothing unsent";
}

// Worked example: the last case merges 720 XP, sets the clock back, plays 100 and has its upload
// refused. The count is 1, and the next push carries 720 + 100 = 820 in mathsProgress alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudSyncManagerSignInCountTest,
    ::testing::Values(
        SignInCountCase{"TheSnapshotsRowsAloneAreSent", [](auto &) {}, 0, {}, std::nullopt, {}},
        SignInCountCase{"ANeverUploadedRowWrittenInTheSignInsOwnSecond", [](auto &t) { t.ninjaRunAt(0); }, 1,
                        {"ninjaProgress"}, std::nullopt, {}},
        SignInCountCase{"ANeverUploadedRowWrittenAnHourBeforeTheSignIn", [](auto &t) { t.ninjaRunAt(-3600); }, 1,
                        {"ninjaProgress"}, std::nullopt, {}},
        SignInCountCase{"ANeverUploadedRowWrittenAfterTheSignIn", [](auto &t) { t.ninjaRunAt(60); }, 1,
                        {"ninjaProgress"}, std::nullopt, {}},
        SignInCountCase{"AWholeUpload",
                        [](auto &t) {
                            // A game followed by a whole upload leaves nothing unsent.
                            t.game(100);
                            t.sync();
                        },
                        0, {}, std::nullopt, {}},
        SignInCountCase{"ANewLevelAfterTheClockWentBackInASessionWhoseUploadsWentThrough",
                        [](auto &t) {
                            t.game(100);
                            t.sync();
                            // After a successful upload, the clock goes back an hour and level 7
                            // is earned. The count is still 1, and only level 7 goes next.
                            t.clockBackAnHour();
                            t.firstStars(7, 2);
                        },
                        1, {"zunoLevelProgress"}, std::nullopt, {7}},
        SignInCountCase{"XpEarnedAfterTheClockWentBackWithEveryUploadRefused",
                        [](auto &t) {
                            t.clockBackAnHour();
                            t.game(100);
                            t.sync(500);
                        },
                        1, {"mathsProgress"}, 820, {}}),
    [](const ::testing::TestParamInfo<SignInCountCase> &info) { return std::string(info.param.name); });
