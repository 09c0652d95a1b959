/*
 * Runs StudentSessionFlow against SchoolAuthFixture's database, token store, fake server and fake
 * time, with a FakeHost in place of the session holder. flow() wires each dependency to fixture
 * state. A test therefore reads the effects back from the host's published states and ends, the
 * recorded events, the merged epochs and the sync-listening count. The tests cover the start
 * matrix of cached row against snapshot outcome, the wipe of another learner's rows, a retrier
 * that recovers on its third request, the end event and its non-blocking revoke, the sign-out of a
 * leftover personal user, and how sign-in codes are reported.
 */
#include "app/shell/session/student_session_flow.h"
#include "tests/school_auth/school_auth_fixture.h"
#include "tests/support/fake_network_info.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"

namespace {

using namespace std::chrono_literals;

// The session holder as the pupil flow sees it: records every published state and end.
struct FakeHost {
    SessionState state;
    QList<SessionState> published;
    QList<std::optional<SessionEndReason>> ends;
    std::shared_ptr<SessionEpoch> epoch;
    // Moves the repository's view of the epoch along.
    std::function<void()> onEnd;

    void publishSession(SessionState next)
    {
        state = next;
        published.append(next);
    }
    // Bumps the shared epoch and runs onEnd before the unauthenticated state carrying the reason
    // is stored and published.
    QCoro::Task<void> endSession(std::optional<SessionEndReason> reason)
    {
        ends.append(reason);
        epoch->bump();
        if (onEnd)
            onEnd();
        state = SessionState{SessionStatus::unauthenticated, std::nullopt, false, reason};
        published.append(state);
        co_return;
    }
};

class StudentSessionFlowTest : public SchoolAuthFixture {
protected:
    StudentSessionFlowTest() { resetHost(); }

    // Replaces the host with a fresh one, then links it again to the shared epoch and the
    // fixture's epoch counter. The matrix calls this for each case, so states and ends from the
    // last case never carry over.
    void resetHost()
    {
        host = FakeHost();
        host.epoch = sessionEpoch;
        host.onEnd = [this] { ++epoch; };
    }

    // Each lambda captures this, so the flow must not outlive the fixture. sessionState reads
    // host.state on every call, so an end made by the host while a start runs is visible to the
    // flow. The epoch handed over is the same object the host bumps.
    std::unique_ptr<StudentSessionFlow> flow()
    {
        StudentSessionFlow::Dependencies d;
        d.sessionState = [this] { return host.state; };
        d.publishSession = [this](SessionState next) { host.publishSession(std::move(next)); };
        d.awaitTeardown = []() -> QCoro::Task<void> { co_return; };
        d.endSession = [this](std::optional<SessionEndReason> reason) { return host.endSession(reason); };
        d.teardown = teardown;
        d.tokens = [this] { return tokens; };
        d.live = live;
        d.epoch = sessionEpoch;
        // The repository is fetched once here, and the same one is returned on every call.
        d.repository = [r = repository()] { return r; };
        d.events = std::make_shared<StudentSessionEvents>([this](const QString &name, const QVariantMap &params) {
            events.append({name, params});
        });
        d.network = [this]() -> std::shared_ptr<INetworkInfo> { return network; };
        d.timers = time;
        d.clock = time;
        d.wallClock = time;
        d.hasPersonalUser = [this] { return personalUser; };
        d.signOutPersonal = [this]() -> QCoro::Task<bool> {
            personalUser = false;
            co_return true;
        };
        d.markSnapshotMerged = [this](qint64 e) { mergedEpochs.append(e); };
        d.startSyncListening = [this] { ++syncListening; };
        d.firstLocalUser = []() -> QCoro::Task<void> { co_return; };
        // Returns pending. The matrix sets it to each case's unsent count, which decides whether a
        // failed restore with no cache ends the session. The end test sets it to 2, the
        // pendingSyncCount it expects on the event.
        d.countPendingSync = [this]() -> QCoro::Task<int> { co_return pending; };
        d.syncNow = []() -> QCoro::Task<void> { co_return; };
        d.resendUnsentAnswers = []() -> QCoro::Task<void> { co_return; };
        d.unsentAnswerCount = [] { return 0; };
        return std::make_unique<StudentSessionFlow>(std::move(d));
    }
    // Caches learner p-1 with the given registration status. The matrix passes "completed" for a
    // finished pupil and "avatarSelection" for one who is not.
    void cacheRow(const QString &status)
    {
        UsersCompanion row = UsersCompanion::insert(QStringLiteral("p-1"), QString(), QStringLiteral("Ana"));
        row.registrationStatus = std::optional<QString>(status);
        runTask(database->userDao().upsertUser(row));
    }
    // Joins each event's name and source parameter: "student_session_restore" with source "cache"
    // gives "student_session_restore:cache".
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &[name, params] : events)
            names << name + QLatin1Char(':') + params.value(QStringLiteral("source")).toString();
        return names;
    }
    int snapshots() const { return server.count(QStringLiteral("GET"), QStringLiteral("/sync/snapshot")); }

    // The real teardown over the fixture's stores; its wipe is the only piece the pupil start takes.
    std::shared_ptr<SessionTeardown> makeTeardown()
    {
        SessionTeardown::Dependencies d;
        d.database = [this] { return database; };
        d.storageCleaner = [this] {
            return std::make_shared<SessionStorageCleaner>(database, [this] {
                // The aliasing constructor over an empty owner points at the fixture's prefs
                // without owning them, so no shared pointer ever deletes the member.
                return std::shared_ptr<PreferencesStore>(std::shared_ptr<void>(), &prefs);
            });
        };
        auto made = std::make_shared<SessionTeardown>(std::move(d));
        made->attach();
        return made;
    }

    std::shared_ptr<SessionEpoch> sessionEpoch = std::make_shared<SessionEpoch>();
    // Members initialize in declaration order after the base fixture, so makeTeardown here already
    // has the base's database and prefs.
    std::shared_ptr<SessionTeardown> teardown = makeTeardown();
    // Not attached: a ready session's live features stay off in these tests.
    std::shared_ptr<SessionLiveFeatures> live = std::make_shared<SessionLiveFeatures>(SessionLiveFeatures::Dependencies{});
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    FakeHost host;
    QList<std::pair<QString, QVariantMap>> events;
    QList<qint64> mergedEpochs;
    int syncListening = 0;
    int pending = 0;
    bool personalUser = false;
};

TEST_F(StudentSessionFlowTest, StartMatrixRoutesRestoresAndRetries)
{
    enum class Cache { completed, notCompleted, none };
    enum class Snapshot { ok, fails, endedMeanwhile };
    struct Case {
        const char *name;
        Cache cache;
        Snapshot snapshot;
        SessionStatus finalStatus;
        QStringList events;
        bool retrying;
        std::optional<SessionEndReason> end;
        int unsent; // progress rows the pupil kept and never sent
    };
    // For example, with no cached row a failed snapshot ends the session as restoreFailed. With
    // two unsent progress rows, the same failure keeps it authenticating with a retrier running. A
    // completed cached row keeps the pupil ready while the retrier runs.
    const QList<Case> cases = {
        {"cache completed, snapshot ok", Cache::completed, Snapshot::ok, SessionStatus::ready, {"student_session_restore:cache"}, false, std::nullopt, 0},
        {"cache completed, snapshot fails", Cache::completed, Snapshot::fails, SessionStatus::ready, {"student_session_restore:cache"}, true, std::nullopt, 0},
        {"cache completed, ended meanwhile", Cache::completed, Snapshot::endedMeanwhile, SessionStatus::unauthenticated, {"student_session_restore:cache"}, false, SessionEndReason::signOut, 0},
        {"not completed, snapshot ok", Cache::notCompleted, Snapshot::ok, SessionStatus::ready, {"student_session_restore:snapshot"}, false, std::nullopt, 0},
        {"not completed, snapshot fails", Cache::notCompleted, Snapshot::fails, SessionStatus::needsStudentOnboarding, {"student_session_restore:failed"}, true, std::nullopt, 0},
        {"not completed, ended meanwhile", Cache::notCompleted, Snapshot::endedMeanwhile, SessionStatus::unauthenticated, {}, false, SessionEndReason::signOut, 0},
        {"no cache, snapshot ok", Cache::none, Snapshot::ok, SessionStatus::ready, {"student_session_restore:snapshot"}, false, std::nullopt, 0},
        {"no cache, snapshot fails", Cache::none, Snapshot::fails, SessionStatus::unauthenticated, {"student_session_restore:failed"}, false, SessionEndReason::restoreFailed, 0},
        // What the pupil kept is never wiped unasked: the session waits on its token for the back end.
        {"no cache, snapshot fails, progress unsent", Cache::none, Snapshot::fails, SessionStatus::authenticating, {"student_session_restore:failed"}, true, std::nullopt, 2},
        {"no cache, ended meanwhile", Cache::none, Snapshot::endedMeanwhile, SessionStatus::unauthenticated, {}, false, SessionEndReason::signOut, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runTask(database->clearAllData());
        events.clear();
        resetHost();
        merged.clear();
        mergedEpochs.clear();
        pending = c.unsent;
        if (c.cache != Cache::none)
            cacheRow(c.cache == Cache::completed ? QStringLiteral("completed") : QStringLiteral("avatarSelection"));
        runTask(tokens->saveStudentSession(kToken, false, QStringLiteral("p-1")));
        StudentSessionFlow *flowPtr = nullptr;
        // The ended-meanwhile case ends the session from inside the request handler. The end
        // therefore lands while the snapshot is in flight, and the reply that follows is a
        // success.
        server.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [&](const RecordedRequest &) {
            if (c.snapshot == Snapshot::endedMeanwhile)
                runTask(host.endSession(SessionEndReason::signOut));
            if (c.snapshot == Snapshot::fails)
                return FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("down"));
            return FakeReply::json(200, QJsonObject{{"user", pupilJson()}});
        });
        auto f = flow();
        flowPtr = f.get();
        runTask(f->startStudentSession(QStringLiteral("p-1")));
        ASSERT_TRUE(waitUntil([&] { return snapshots() >= 1; }));
        FakeTime::flush();
        // Its result is not asserted: on a timeout, the checks below report which part differs.
        // For a successful snapshot, it also waits for a merged epoch.
        waitUntil([&] {
            return host.state.status == c.finalStatus && (f->retry() != nullptr) == c.retrying
                && (c.snapshot != Snapshot::ok || !mergedEpochs.isEmpty());
        }, 3s);
        // Every start publishes authenticating first, whatever the outcome.
        EXPECT_EQ(host.published.value(0).status, SessionStatus::authenticating);
        EXPECT_EQ(host.state.status, c.finalStatus);
        EXPECT_EQ(eventNames(), c.events);
        EXPECT_EQ(f->retry() != nullptr && f->retry()->isActive(), c.retrying);
        // QList::value returns an empty optional when no end was recorded, which is what the
        // no-end cases expect.
        EXPECT_EQ(host.ends.value(0), c.end);
        // Nothing is merged for a session that ended.
        if (c.snapshot != Snapshot::ok) {
            EXPECT_TRUE(merged.isEmpty());
        }
        // Clears the recorded requests so snapshots() counts only the next case's.
        server.clearRequests();
        (void)flowPtr;
    }
}

TEST_F(StudentSessionFlowTest, AStartWipesWhatAnotherLearnerLeft)
{
    runTask(database->userDao().upsertUser(UsersCompanion::insert(QStringLiteral("x-9"), QString(), QStringLiteral("Kim"))));
    runTask(tokens->saveStudentSession(kToken, false, QStringLiteral("p-1")));
    server.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"),
                  [&](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{{"user", pupilJson()}}); });
    auto f = flow();
    runTask(f->startStudentSession(QStringLiteral("p-1")));
    // x-9 is a different learner from the p-1 being started, and its row is gone once the start
    // returns.
    EXPECT_FALSE(runTask(database->userDao().getUser(QStringLiteral("x-9"))).has_value());
}

TEST_F(StudentSessionFlowTest, RetrierRecoversAndStopsOnTheFirstSuccess)
{
    cacheRow(QStringLiteral("completed"));
    runTask(tokens->saveStudentSession(kToken, false, QStringLiteral("p-1")));
    // Replies are served in order: the start's request and the first retry get 503, and the third
    // gets the user.
    server.on(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"),
              QList<FakeReply>{FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("down")),
                               FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("down")),
                               FakeReply::json(200, QJsonObject{{"user", pupilJson()}})});
    auto f = flow();
    runTask(f->startStudentSession(QStringLiteral("p-1")));
    ASSERT_TRUE(waitUntil([&] { return f->retry() != nullptr; }));
    // The retrier's first attempt comes 30 s after it starts and fails with the second 503.
    time->advance(30s);
    ASSERT_TRUE(waitUntil([&] { return snapshots() == 2 && !f->retry()->isBusy(); }));
    network->report(true); // the connection returns: an attempt at once
    ASSERT_TRUE(waitUntil([&] { return !mergedEpochs.isEmpty(); }));
    EXPECT_EQ(snapshots(), 3);
    // There is one merge, tagged with the epoch still current, and sync listening started once.
    EXPECT_EQ(mergedEpochs, QList<qint64>{sessionEpoch->value()});
    EXPECT_EQ(syncListening, 1);
    // After the success, an hour of fake time brings no fourth request.
    time->advance(std::chrono::hours(1));
    FakeTime::flush();
    EXPECT_EQ(snapshots(), 3);
}

TEST_F(StudentSessionFlowTest, EndCountsBeforeTheWipeAndRevokesWithoutHoldingUpTheTeardown)
{
    // The revoke request never gets a reply, yet endStudentSession returns with its event already
    // recorded.
    server.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout"), FakeReply::neverAnswer());
    pending = 2;
    auto f = flow();
    runTask(f->endStudentSession(kToken, std::nullopt));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, QStringLiteral("student_session_end"));
    EXPECT_EQ(events[0].second.value(QStringLiteral("reason")).toString(), QStringLiteral("signOut"));
    EXPECT_EQ(events[0].second.value(QStringLiteral("pendingSyncCount")).toInt(), 2);
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")) == 1; }));
    // After 3 s of fake time, the unanswered revoke is logged as failed.
    time->advance(3s);
    ASSERT_TRUE(waitUntil([] { return LogCapture::contains(QStringLiteral("StudentAuthRepository: token revoke failed: ")); }));

    // A rejected token is never sent back.
    server.clearRequests();
    // The end still records its event, now with the tokenRejected reason.
    runTask(f->endStudentSession(std::nullopt, SessionEndReason::tokenRejected));
    FakeTime::flush();
    EXPECT_EQ(server.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")), 0);
    EXPECT_EQ(events.last().second.value(QStringLiteral("reason")).toString(), QStringLiteral("tokenRejected"));
}

TEST_F(StudentSessionFlowTest, PrepareSignsALeftoverPersonalUserOut)
{
    auto f = flow();
    // With no personal user, the prepare step has nothing to sign out and still returns true.
    EXPECT_TRUE(runTask(f->prepareStudentSignIn()));
    personalUser = true;
    EXPECT_TRUE(runTask(f->prepareStudentSignIn()));
    EXPECT_FALSE(personalUser);
}

TEST(StudentSessionEventsTest, SignInCodesThatAreNotUpperCaseWordsAreUnknown)
{
    QStringList sent;
    StudentSessionEvents events([&](const QString &, const QVariantMap &p) { sent << p.value(QStringLiteral("code")).toString(); });
    // ACCOUNT_LOCKED and HTTP_500 are kept as sent, being only capitals, digits and underscores.
    // "network_error" has lower case, "" is empty and "HTTP 500" has a space, so those three are
    // sent as UNKNOWN.
    for (const QString &code : {QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("network_error"), QStringLiteral(""),
                                QStringLiteral("HTTP 500"), QStringLiteral("HTTP_500")})
        events.signInResult(code);
    EXPECT_EQ(sent, (QStringList{"ACCOUNT_LOCKED", "UNKNOWN", "UNKNOWN", "UNKNOWN", "HTTP_500"}));
}

} // namespace
