/*
 * Exercises the pupil side of the session service against a fake back end, token manager, clock
 * and log capture. Each test starts with the pupil's row cached in the local users table and a
 * pupil session saved in the token manager. start() builds the container, reads the service and
 * records every later transition in states. The restored pupil is then routed from local data
 * while the snapshot loads in the background. The tests drive token rejection, a sign-out whose
 * revoke is never answered, a restart with progress never uploaded, a confirmed sign-out, a
 * sign-in through the form and onboarding.
 */
#include "app/core/config/app_config.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/providers/student_sign_in_providers.h"
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"
#include "app/core/db/db_session.h"
#include "tests/session/session_test_base.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/fake_time.h"
#include "tests/support/fake_ws_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/users_companion.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The id used in the cached row, the saved session and every fake reply; kToken must never reach
// the log, which the destructor checks.
const QString kPupil = QStringLiteral("p-1");
const QString kToken = QStringLiteral("pupil-token-xyz");

// The session service in a container over the fake back end, with a pupil session that TokenManager
// restored at start (in memory) and the pupil's completed row in the local users table.
class PupilSessionLifecycleTest : public SessionTestBase {
protected:
    PupilSessionLifecycleTest()
    {
        LogCapture::clear();
        // The reply is built when the request arrives, so a test that changes registrationStatus
        // before start() changes what the back end reports.
        backend.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [this](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{QStringLiteral("user"), pupil()}});
        });
        backend.handle(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"), [this](const RecordedRequest &) {
            return FakeReply::json(200, QJsonObject{{QStringLiteral("token"), kToken}, {QStringLiteral("user"), pupil()}});
        });
        // The revoke is held forever, so the sign-out tests show that ending the session does not
        // wait for its answer.
        backend.on(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout"), FakeReply::neverAnswer());
        backend.setFallback([](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{}); });
        // The row is written before the session is saved and before any container exists, so a
        // start can route the pupil without asking the back end.
        cacheRow(QStringLiteral("completed"));
        // Saved before start(), so the container built there finds a pupil session already
        // restored.
        runTask(tokens->saveStudentSession(kToken, false, kPupil));
    }
    QJsonObject pupil() const
    {
        return QJsonObject{{QStringLiteral("id"), kPupil},
                           {QStringLiteral("displayName"), QStringLiteral("Ana")},
                           {QStringLiteral("registrationStatus"), registrationStatus}};
    }
    void cacheRow(const QString &status)
    {
        UsersCompanion row = UsersCompanion::insert(kPupil, QString(), QStringLiteral("Ana"));
        // The status is set explicitly so the onboarding test can cache a status other than
        // completed.
        row.registrationStatus = std::optional<QString>(status);
        runTask(db->userDao().upsertUser(row));
    }
    ~PupilSessionLifecycleTest() override
    {
        if (container)
            endSessionAndDropContainer();
        // Runs after the session has ended and the container is gone, so it also covers lines
        // logged by the teardown and the revoke.
        EXPECT_FALSE(LogCapture::contains(kToken));
    }

    void start()
    {
        std::vector<ProviderOverride> overrides = sessionOverrides();
        // Points the classroom reader at a file in the test directory, which none of these tests
        // writes.
        overrides.push_back(overrideWithValue(classroomWorkstationReaderProvider, std::make_shared<const ClassroomWorkstationReader>(
                                                                                      dir.filePath(QStringLiteral("classroom.json")))));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        session = container->read(sessionLifecycleServiceProvider);
        // Connected right after the service is read, so states holds each transition after
        // creation but not the state the service was created in.
        QObject::connect(session.get(), &SessionLifecycleService::transitioned,
                         [this](const SessionState &, const SessionState &current) { states << current; });
    }
    // Starts the restored pupil and waits until the background snapshot has merged.
    void startReady()
    {
        start();
        // Right after creation the restored pupil is already authenticating, marked as a student,
        // with no end reason, before any asynchronous work runs.
        ASSERT_EQ(session->state(), (SessionState{SessionStatus::authenticating, kPupil, true, std::nullopt}));
        ASSERT_TRUE(settlesAt(SessionStatus::ready));
        ASSERT_TRUE(waitUntil([&]() {
            FakeTime::flush();
            // The gate's merged epoch equals the session epoch only once this session's snapshot
            // has merged; flushing fake time between polls lets the timer-driven work go on.
            return container->read(syncSessionGateProvider)->mergedEpoch() == epoch();
        }));
    }
    // The fresh rows of the store as a wipe at `seconds` of the fake clock leaves them (the file's own defaults take
    // the machine's clock).
    void freshRowsWrittenAt(qint64 seconds)
    {
        // Sets last_modified_local on four progress tables to a chosen second of the fake clock,
        // so a test can place the rows before or after a clock it moves.
        runTask(db->run([seconds](DbSession &s) {
            // Adds a zuno_progress row only when the table is empty, so that table is sure to have
            // a row for the update below.
            s.execute(QStringLiteral("INSERT INTO zuno_progress (highest_unlocked_section) SELECT 1 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM zuno_progress)"),
                      {}, {QStringLiteral("zuno_progress")});
            for (const char *table : {"maths_progress", "ninja_progress", "zuno_progress", "daily_streak"})
                s.execute(QStringLiteral("UPDATE %1 SET last_modified_local = ?").arg(QLatin1String(table)), {seconds},
                          {QString::fromLatin1(table)});
        }));
    }
    // Counts revoke requests the fake received, even though none of them is ever answered.
    int revokes() const { return backend.count(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")); }
    QString endEvent() const
    {
        // Returns the first info entry that mentions the end event, or an empty string while the
        // session has not ended.
        for (const LogEntry &e : LogCapture::entries(LogLevel::info))
            if (e.message.contains(QStringLiteral("student_session_end")))
                return e.message;
        return QString();
    }

    QList<SessionState> states;
    // Read by pupil() each time a reply is built; a test must change it before start() to affect
    // the routing.
    QString registrationStatus = QStringLiteral("completed");
};

// A restored pupil gets epoch 1, the lifecycle listener and a listening sync manager, and its
// snapshot goes out with the saved token.
TEST_F(PupilSessionLifecycleTest, ARestoredPupilIsRoutedFromTheCacheWithLiveFeaturesAndItsSnapshotLoadsBehind)
{
    startReady();
    EXPECT_EQ(session->state().userId, kPupil);
    EXPECT_TRUE(session->state().isStudent);
    EXPECT_EQ(epoch(), 1);
    EXPECT_TRUE(session->hasLifecycleListener());
    EXPECT_TRUE(container->read(cloudSyncManagerProvider)->isListening());
    const auto snapshots = backend.requests(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"));
    ASSERT_FALSE(snapshots.isEmpty());
    // The bearer header carries the restored pupil token, so the background load uses the pupil
    // session.
    EXPECT_EQ(snapshots.first().header("Authorization"), QByteArray("Bearer ") + kToken.toUtf8());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("student_session_restore")));
    // Together with the restore event, this log line records that routing came from the cached
    // users row.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("cache")));
}

TEST_F(PupilSessionLifecycleTest, ARejectedTokenEndsTheSessionOnceWithoutRevokingIt)
{
    startReady();
    // Cleared after startReady, so only the transitions caused by the rejection are compared.
    states.clear();
    runTask(tokens->clearStudentToken()); // what the REST client does when the back end rejects the token
    ASSERT_TRUE(settlesAt(SessionStatus::unauthenticated));
    FakeTime::flush();
    // Exactly one transition is expected, straight to unauthenticated with tokenRejected, with no
    // step between and no second end.
    EXPECT_EQ(states, (QList<SessionState>{
                          SessionState{SessionStatus::unauthenticated, std::nullopt, false, SessionEndReason::tokenRejected}}));
    // Epoch 2: the restored start and this one end are the only two bumps.
    EXPECT_EQ(epoch(), 2);
    // No revoke is sent for a token the back end has already rejected.
    EXPECT_EQ(revokes(), 0);
    EXPECT_TRUE(endEvent().contains(QStringLiteral("tokenRejected")));
}

TEST_F(PupilSessionLifecycleTest, ASignOutRevokesTheTokenBesideTheTeardownAndCountsBeforeTheWipe)
{
    startReady();
    // A baseline is taken first because the restored session may already have pending rows.
    const int before = runTask(container->read(pupilSessionsProvider)->pendingSyncCount());
    // A match played offline during the session, waiting for upload.
    runTask(db->run([](DbSession &s) {
        s.execute(QStringLiteral("INSERT INTO match_history (id, game_type, opponent_name, result, xp_earned, played_at, "
                                 "sync_status) VALUES ('m1', 'speed_race', 'Ana', 'win', 3, 1714557600, 'pending_sync')"),
                  {}, {QStringLiteral("match_history")});
    }));
    const int unsent = runTask(container->read(pupilSessionsProvider)->pendingSyncCount());
    // The single offline match raises the pending count by exactly one.
    ASSERT_EQ(unsent, before + 1);

    // This returns even though the revoke is never answered, and the state below is checked at
    // once.
    runTask(session->endSession(SessionEndReason::signOut)); // the back end never answers the revocation
    EXPECT_EQ(session->state(), (SessionState{SessionStatus::unauthenticated, std::nullopt, false, SessionEndReason::signOut}));
    EXPECT_FALSE(tokens->hasStudentSession());
    // The revoke still goes out once, with the old token in its header, even though the token
    // manager no longer holds a pupil session.
    ASSERT_TRUE(waitUntil([&]() { return revokes() == 1; }));
    EXPECT_EQ(backend.requests(QStringLiteral("POST"), QStringLiteral("/auth/institution/logout")).first().header("Authorization"),
              QByteArray("Bearer ") + kToken.toUtf8());
    const QString event = endEvent();
    EXPECT_TRUE(event.contains(QStringLiteral("signOut"))) << event.toStdString();
    // Counted after the wipe it would have lost the day's play.
    EXPECT_TRUE(event.contains(QStringLiteral("pendingSyncCount: %1").arg(unsent))) << event.toStdString();
    // Three seconds of fake time turn the unanswered revoke into a failure, which the repository
    // logs.
    time->advance(3s);
    EXPECT_TRUE(waitUntil([]() { return LogCapture::contains(QStringLiteral("StudentAuthRepository: token revoke failed: ")); }));
}

// Two restart cases share the stored session, an unreachable back end and a maths row that was
// never synced. In both cases the row must still count as pending and keep its 120 XP.
TEST_F(PupilSessionLifecycleTest, AfterARestartProgressNeverSentIsCountedAndKeptWhateverTheClockSaid)
{
    // Yesterday: the pupil signed in on this computer (an earlier program kept the sign-in time with the session),
    // earned 120 XP with the wall clock an hour behind it, and closed the program before anything was uploaded.
    const QDateTime signedIn = time->now();
    // The stored session in compact JSON, with no expiry and with startedAt set to the sign-in
    // time.
    const QString stored = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("token"), kToken},
                                  {QStringLiteral("userId"), kPupil},
                                  {QStringLiteral("exp"), QJsonValue::Null},
                                  {QStringLiteral("startedAt"), signedIn.toUTC().toString(Qt::ISODateWithMs)}})
            .toJson(QJsonDocument::Compact));
    // The play time is one hour before the sign-in time, so the progress looks older than the
    // session that made it.
    const qint64 played = signedIn.addSecs(-3600).toSecsSinceEpoch();
    // Today the backend is unreachable.
    backend.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [](const RecordedRequest &) {
        return FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("down"));
    });
    // The fallback also answers 503, so every upload fails and nothing can leave the pending
    // state.
    backend.setFallback([](const RecordedRequest &) {
        return FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("down"));
    });
    // Moves the wall clock to one day after the sign-in, the restart day.
    time->setWallClock(signedIn.addDays(1));
    auto xp = [&]() {
        return runTask(db->run([](DbSession &s) {
            const auto rows = s.select(QStringLiteral("SELECT total_xp FROM maths_progress"));
            // Returns -1 when the table has no row, so a wiped table can be told apart from a row
            // holding 0 XP.
            return rows.empty() ? qint64(-1) : std::get<qint64>(rows.front().begin().value());
        }));
    };

    const struct {
        const char *name;
        bool usersRow;
    } cases[] = {
        {"routed from the local users row", true},
        {"no users row to route from", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's end wiped everything, so each case seeds its rows again after this.
        if (container)
            endSessionAndDropContainer(); // (the previous case's end wiped everything)
        if (c.usersRow)
            cacheRow(QStringLiteral("completed"));
        runTask(db->run([played](DbSession &s) {
            // INSERT OR REPLACE with last_synced_local NULL makes the row look never uploaded, at
            // the id the previous case may have left.
            s.execute(QStringLiteral("INSERT OR REPLACE INTO maths_progress (id, total_xp, highest_streak, games_played, "
                                     "last_modified_local, last_synced_local) VALUES (1, 120, 4, 1, ?, NULL)"),
                      {played}, {QStringLiteral("maths_progress")});
        }));
        // The fresh rows get the same play time, so every progress row carries the earlier clock.
        freshRowsWrittenAt(played);
        // Writing the stored value straight into the key store stands for the session an earlier
        // run saved.
        keys->entries.insert(TokenManager::kSessionKey, stored);
        // The restart: a fresh token manager restores the stored session.
        tokens = std::make_shared<TokenManager>(keys, identity, time, [this]() { return prefs.get(); });
        ASSERT_FALSE(runTask(tokens->restore()));
        start();
        // With the cached row the pupil is routed at once; without it the session stays
        // authenticating, waiting for the unreachable back end.
        if (c.usersRow) {
            ASSERT_TRUE(settlesAt(SessionStatus::ready));
        } else {
            // Nothing routes the pupil, and nothing of theirs is wiped: the session waits for the back end.
            ASSERT_TRUE(waitUntil([&]() {
                FakeTime::flush();
                return LogCapture::contains(QStringLiteral("unsent item(s) are kept"));
            })) << LogCapture::dump().toStdString();
            EXPECT_EQ(session->state().status, SessionStatus::authenticating);
        }
        // Both paths keep the one pending maths row, so a later sign-out can still find it before
        // any wipe.
        EXPECT_EQ(runTask(container->read(pupilSessionsProvider)->pendingSyncCount()), 1) << "the sign-out must ask before wiping it";
        EXPECT_EQ(xp(), 120);
        // Cleared per case, so the second case's log check cannot match a line from the first
        // case.
        LogCapture::clear();
    }
}

TEST_F(PupilSessionLifecycleTest, ALogOutWithTheClockSetBackAndEveryUploadRefusedAsksBeforeWipingAnything)
{
    // The snapshot puts 720 XP on the server, so the uploaded total can be predicted: 720 plus the
    // 100 added below gives 820.
    backend.handle(QStringLiteral("GET"), QStringLiteral("/sync/snapshot"), [this](const RecordedRequest &) {
        return FakeReply::json(200, QJsonObject{{QStringLiteral("user"), pupil()},
                                                {QStringLiteral("mathsProgress"), QJsonObject{{QStringLiteral("totalXp"), 720}}}});
    });
    // Every bulk upload fails with 500, so the progress stays pending through the sign-out
    // attempt.
    backend.on(QStringLiteral("POST"), QStringLiteral("/sync/bulk"),
               FakeReply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("Internal error")));
    // The fresh rows are dated 100 s before now; moving the clock back an hour then dates the new
    // XP before them.
    freshRowsWrittenAt(time->now().addSecs(-100).toSecsSinceEpoch());
    startReady();
    time->setWallClock(time->now().addSecs(-3600)); // the monotonic clock goes on as it was
    runTask(db->mathsDao().addTotalXp(100, time->now()));

    // An empty listener keeps the controller alive, so the read below and the later confirm reach
    // the same instance.
    Subscription keepAlive = container->listen(studentSignOutControllerProvider,
                                               std::function<void(const std::shared_ptr<StudentSignOutController> &)>(
                                                   [](const std::shared_ptr<StudentSignOutController> &) {}));
    const auto controller = container->read(studentSignOutControllerProvider);
    // The upload fails and leaves pending progress, so prepare asks for confirmation instead of
    // signing out.
    EXPECT_EQ(runTask(controller->prepare()), SignOutResult::needsConfirm);
    const auto uploads = backend.requests(QStringLiteral("POST"), QStringLiteral("/sync/bulk"));
    ASSERT_FALSE(uploads.isEmpty());
    // The upload body carries 820, so the set-back clock did not keep the new 100 XP out of it.
    EXPECT_EQ(QJsonDocument::fromJson(uploads.last().body).object().value(QStringLiteral("mathsProgress")).toObject().value(QStringLiteral("totalXp")).toInt(),
              820);
    EXPECT_EQ(session->state().status, SessionStatus::ready) << "nothing ends before the pupil answers";
    EXPECT_EQ(endEvent(), QString());
    // The local total is still 820: nothing is wiped while the question is open.
    EXPECT_EQ(runTask(db->mathsDao().getMathsProgress()).totalXp, 820);

    runTask(controller->confirm()); // "Sign out anyway"
    EXPECT_EQ(session->state().endReason, SessionEndReason::signOut);
    // The pending count is taken before the wipe, so the end event still reports the one unsent
    // item.
    EXPECT_TRUE(endEvent().contains(QStringLiteral("pendingSyncCount: 1"))) << endEvent().toStdString();
}

TEST_F(PupilSessionLifecycleTest, ASignInThroughTheFormStartsTheSessionAndReportsSuccess)
{
    // With the pupil token cleared, the start finds no session and settles unauthenticated.
    runTask(tokens->clearStudentToken()); // nobody restored at start
    start();
    ASSERT_TRUE(settlesAt(SessionStatus::unauthenticated));
    // An empty listener keeps the auto-disposing sign-in controller alive while the form is used.
    Subscription form = container->listen<std::shared_ptr<StudentSignInController>>(
        studentSignInControllerProvider, [](const std::shared_ptr<StudentSignInController> &) {});
    const auto controller = container->read(studentSignInControllerProvider);
    // Waits for the controller's first load to finish before a school is chosen.
    ASSERT_TRUE(waitUntil([&] { return controller->state().hasData(); }));
    controller->selectSchool(InstitutionInfo{QStringLiteral("s-1"), QStringLiteral("North School"), QString()});
    // The username has a leading space and a capital letter; the login body below carries it
    // trimmed and lower-cased.
    runTask(controller->signIn(QStringLiteral(" Ana"), QStringLiteral("4817")));
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    EXPECT_EQ(session->state().userId, kPupil);
    EXPECT_TRUE(session->state().isStudent);
    EXPECT_EQ(epoch(), 1);
    EXPECT_FALSE(controller->state().value().isSubmitting);
    EXPECT_EQ(controller->state().value().errorCode, std::nullopt);
    const auto logins = backend.requests(QStringLiteral("POST"), QStringLiteral("/auth/institution/login"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(logins.first().body).object().value(QStringLiteral("username")).toString(),
              QStringLiteral("ana"));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("student_sign_in_result")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SUCCESS")));
    // Besides the success result, the PIN never appears in the log.
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("4817")));
}

TEST_F(PupilSessionLifecycleTest, APupilWhoStillNeedsOnboardingIsAskedFirstAndBecomesReadyWithLiveFeatures)
{
    // The non-completed status is used both in the cached row and in every reply built by pupil().
    registrationStatus = QStringLiteral("avatarSelection");
    cacheRow(registrationStatus);
    start();
    ASSERT_TRUE(settlesAt(SessionStatus::needsStudentOnboarding));
    // Exactly one snapshot is requested before the status settles, so the pupil's status is
    // checked with the back end before routing.
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/sync/snapshot")), 1) << "asked before routing";
    // The lifecycle listener exists only once the session is ready.
    EXPECT_FALSE(session->hasLifecycleListener());
    runTask(session->advanceRegistrationStatus(QStringLiteral("completed")));
    EXPECT_EQ(session->state(), (SessionState{SessionStatus::ready, kPupil, true, std::nullopt}));
    EXPECT_TRUE(session->hasLifecycleListener());
}

} // namespace
