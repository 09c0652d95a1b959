/*
 * Covers the personal, account-based session lifecycle in a provider container over a fake back
 * end, identity service, WebSocket server, clock and log capture. The fixture's login handler
 * counts requests in logins and reads loginFails, registrationStatus and duringLogin when each
 * request arrives, so a test shapes the login before calling signIn. start() stops any previous
 * container, builds a new one and records every status in statuses. stop() ends the session before
 * the stores go away. The last test checks invalidateOnLogout in a bare container.
 */
#include "app/features/global_players/presentation/providers/incoming_challenge_providers.h"
#include "app/features/global_players/presentation/providers/pending_challenge_provider.h"
#include "app/core/config/app_config.h"
#include "app/core/managers/token_manager.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/identity_client_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/session_invalidation.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/session_storage_cleaner_provider.h"
#include "app/core/providers/shared_preferences_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"
#include "app/features/auth/presentation/providers/auth_providers.h"
#include "app/features/home/presentation/providers/navbar_index_provider.h"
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
#include "tests/support/test_files.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/user.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The fixed account credentials; the password is also on the list of strings that must never be
// logged.
const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("secret-pw");

class SessionLifecycleTest : public SessionTestBase {
protected:
    SessionLifecycleTest()
    {
        LogCapture::clear();
        uid = service.addAccount(kEmail, kPassword, QStringLiteral("Ada"));
        // Counts every login, answers 503 when loginFails is set and omits registrationStatus from
        // the user when that member is empty.
        backend.handle(QStringLiteral("POST"), QStringLiteral("/auth/login"), [this](const RecordedRequest &) {
            ++logins;
            if (loginFails)
                return FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("down"));
            QJsonObject user{{QStringLiteral("displayName"), QStringLiteral("Ada")}, {QStringLiteral("email"), kEmail}};
            if (registrationStatus)
                user.insert(QStringLiteral("registrationStatus"), *registrationStatus);
            // Runs inside the handler, so whatever it does happens while the login is still
            // unanswered.
            if (duringLogin)
                duringLogin();
            return FakeReply::json(200, QJsonObject{{QStringLiteral("user"), user}});
        });
        backend.setFallback([](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{}); });
    }
    ~SessionLifecycleTest() override
    {
        // Stopping first means lines logged by the teardown are checked for secrets too.
        stop();
        expectNoSecretsLogged();
    }
    void expectNoSecretsLogged()
    {
        // Each listed fragment must not appear in any captured log entry.
        for (const char *secret : {"secret-pw", "idt-", "rt-", "test-api-key"})
            EXPECT_FALSE(LogCapture::contains(QString::fromLatin1(secret))) << secret;
    }
    // Ends the session and lets its background work finish before the stores go away.
    void stop()
    {
        if (!container)
            return;
        endSessionAndDropContainer();
        // Dropping the service pointer means nothing of the discarded container is read
        // afterwards.
        session.reset();
    }

    ProviderContainer &start(std::vector<ProviderOverride> extra = {})
    {
        // Stops first, so only one container is alive at a time.
        stop();
        std::vector<ProviderOverride> overrides = sessionOverrides();
        for (ProviderOverride &o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        session = container->read(sessionLifecycleServiceProvider);
        // The creation status is recorded first, then the current status of every transition.
        statuses << session->state().status;
        QObject::connect(session.get(), &SessionLifecycleService::transitioned,
                         [this](const SessionState &, const SessionState &current) { statuses << current.status; });
        return *container;
    }
    void signIn() { runTask(identity->signInWithPassword(kEmail, kPassword)); }
    std::optional<User> row() { return runTask(db->userDao().getUser(uid)); }
    // The profile-completed flag is keyed by the account's uid.
    void markCompleted() { prefs->setBool(uid + QStringLiteral("_profile_completed"), true); }

    QList<SessionStatus> statuses;
    QString uid;
    std::optional<QString> registrationStatus = QStringLiteral("completed");
    bool loginFails = false;
    // Runs while the backend holds the login request, before it answers.
    std::function<void()> duringLogin;
    int logins = 0;
};

// One start scenario: how it settles and which live features are expected to follow.
struct StartCase {
    const char *name;
    bool profileCompleted;
    bool loginFails;
    std::optional<QString> registrationStatus;
    SessionStatus settled;
    bool socket;   // the WebSocket connects
    bool listener;  // the lifecycle listener is set up
    bool listening; // the sync manager listens
};

// The table covers the start paths. With the profile flag set, a start reaches ready and live
// features even when the login fails. Without the flag, a completed status is needed for live
// features. profile or a missing status needs basic info, avatarSelection needs an avatar, an
// unknown status stays authenticating, and a failed login gives ready with only the sync manager
// listening.
TEST_F(SessionLifecycleTest, APersonalStartSettlesByProfileFlagLoginAndRegistrationStatus)
{
    const StartCase cases[] = {
        {"registered here", true, false, QStringLiteral("completed"), SessionStatus::ready, true, true, true},
        {"registered here, backend down", true, true, std::nullopt, SessionStatus::ready, true, true, true},
        {"new account", false, false, QStringLiteral("profile"), SessionStatus::needsBasicInfo, false, false, false},
        {"no status", false, false, std::nullopt, SessionStatus::needsBasicInfo, false, false, false},
        {"basic info done", false, false, QStringLiteral("avatarSelection"), SessionStatus::needsAvatar, false, false, false},
        {"completed", false, false, QStringLiteral("completed"), SessionStatus::ready, true, true, true},
        {"unknown status", false, false, QStringLiteral("somethingElse"), SessionStatus::authenticating, false, false, false},
        {"backend down", false, true, std::nullopt, SessionStatus::ready, false, false, true},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        expectNoSecretsLogged();
        LogCapture::clear();
        // Clears the profile flag, so it cannot carry over from the previous case.
        prefs->clear();
        if (c.profileCompleted)
            markCompleted();
        loginFails = c.loginFails;
        registrationStatus = c.registrationStatus;
        // The fake server's accepted connections add up across cases, so each case compares
        // against its own starting count.
        const int connectionsBefore = ws.acceptedConnections();
        start();
        // Cleared after start(), so the first recorded status comes from the sign-in.
        statuses.clear();
        signIn();
        ASSERT_TRUE(waitUntil([&]() { return logins > 0; }));
        // After a successful login the test waits for the profile write, so settlesAt is not
        // satisfied by the first authenticating status.
        if (!c.loginFails) { // the start stays authenticating from its first step: wait for the profile write
            ASSERT_TRUE(waitUntil([&]() { return LogCapture::contains(QStringLiteral("Synced profile to local DB for ")); }));
        }
        ASSERT_TRUE(settlesAt(c.settled));
        EXPECT_EQ(statuses.first(), SessionStatus::authenticating);
        EXPECT_EQ(session->state().userId, uid);
        // Epoch 1: one start in this case's fresh container.
        EXPECT_EQ(epoch(), 1);
        if (c.socket)
            EXPECT_TRUE(waitUntil([&]() { return ws.acceptedConnections() > connectionsBefore; }));
        else
            EXPECT_EQ(ws.acceptedConnections(), connectionsBefore);
        EXPECT_EQ(session->hasLifecycleListener(), c.listener);
        EXPECT_EQ(container->read(cloudSyncManagerProvider)->isListening(), c.listening);
        // Only when the login succeeded and sent a status is the users row expected to hold it.
        if (!c.loginFails && c.registrationStatus) {
            EXPECT_EQ(row()->registrationStatus, c.registrationStatus) << "the profile reached the users row";
        }
        if (c.registrationStatus == QStringLiteral("completed")) {
            EXPECT_EQ(prefs->getBool(uid + QStringLiteral("_profile_completed")), true);
        }
        // Ended here so the next case's stop() finds an unauthenticated session, and the login
        // count is reset for that case.
        runTask(session->endSession());
        logins = 0;
    }
}

// A second start that arrives while the first is waiting for its login is dropped. A start for the
// user who is already ready changes nothing, sends no login and leaves the epoch alone.
TEST_F(SessionLifecycleTest, ASecondStartIsDroppedAndTheSameReadyUserStartsNothing)
{
    start();
    bool tried = false;
    // std::exchange makes this fire only on the first login.
    duringLogin = [&]() {
        if (std::exchange(tried, true))
            return;
        // The first start is waiting for this login.
        spawnGuarded(session->startSession(QStringLiteral("someone-else")));
    };
    signIn();
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    EXPECT_TRUE(tried);
    EXPECT_EQ(session->state().userId, uid);
    EXPECT_EQ(epoch(), 1);
    // The same ready user again: the epoch stays 1 and no second login is sent.
    runTask(session->startSession(uid));
    EXPECT_EQ(epoch(), 1);
    EXPECT_EQ(logins, 1);
}

TEST_F(SessionLifecycleTest, SigningInAgainDuringAStalledLoginStartsTheNewSession)
{
    // The back end's delays now run on fake time, so the held reply below waits for advance().
    backend.setTimers(time.get());
    struct Case {
        const char *name;
        FakeReply firstLogin;
    };
    const Case cases[] = {
        {"held 3 s", FakeReply::json(200, QJsonObject{}).after(3s)},
        {"never answered", FakeReply::neverAnswer()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prefs->clear();
        start();
        int seen = 0;
        // The first login stalls according to the case, and every later login answers completed at
        // once.
        backend.handle(QStringLiteral("POST"), QStringLiteral("/auth/login"), [&](const RecordedRequest &) {
            if (++seen == 1)
                return c.firstLogin;
            QJsonObject user{{QStringLiteral("displayName"), QStringLiteral("Ada")},
                             {QStringLiteral("registrationStatus"), QStringLiteral("completed")}};
            return FakeReply::json(200, QJsonObject{{QStringLiteral("user"), user}});
        });
        signIn();
        ASSERT_TRUE(waitUntil([&]() { return seen == 1; }));
        // The form is free again: the learner signs in once more, which signs the held user out first.
        signIn();
        ASSERT_TRUE(waitUntil([&]() { return seen == 2; }));
        ASSERT_TRUE(settlesAt(SessionStatus::ready));
        time->advance(3s); // the first login's late reply, when it comes, changes nothing
        for (int i = 0; i < 5; ++i) {
            FakeTime::flush();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(session->state().status, SessionStatus::ready);
        EXPECT_EQ(session->state().userId, uid);
        EXPECT_TRUE(identity->currentUser());
        // A worked count: the held start makes 1, the sign-out done by the second sign-in makes 2,
        // and the second start makes 3.
        EXPECT_EQ(epoch(), 3) << "first start, the sign-out, the second start";
        stop();
    }
}

TEST_F(SessionLifecycleTest, ALoginTheBackendNeverAnswersEndsInTheNetworkErrorInsteadOfWaitingForever)
{
    backend.handle(QStringLiteral("POST"), QStringLiteral("/auth/login"), [this](const RecordedRequest &) {
        ++logins;
        return FakeReply::neverAnswer();
    });
    start();
    signIn();
    ASSERT_TRUE(waitUntil([&]() { return logins == 1; }));
    // The client starts its 30 s wait when it learns the request is out, which may come after the server saw it.
    ASSERT_TRUE(waitUntil([&]() { return time->hasActiveTimer(30s); }));
    EXPECT_EQ(session->state().status, SessionStatus::authenticating);
    // At 29 s the session is still authenticating; the next second reaches the 30 s wait and ends
    // the login.
    time->advance(29s);
    EXPECT_EQ(session->state().status, SessionStatus::authenticating);
    time->advance(1s);
    // The timed-out login settles at ready with sync listening, like the failed login in the start
    // table.
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Failed to sync backend on startup: No internet connection")));
    EXPECT_TRUE(container->read(cloudSyncManagerProvider)->isListening());
}

TEST_F(SessionLifecycleTest, AnExceptionDuringTheStartSignsOutTheSessionAndTheNextSignInStartsAgain)
{
    // A database file that cannot be opened makes the start throw.
    const QString broken = dir.filePath(QStringLiteral("broken.sqlite"));
    // 4096 bytes of 'x' are not a database file the store can open.
    ASSERT_TRUE(writeTestFile(broken, QByteArray(4096, 'x')));
    // Replaced before start(), so the container built there uses the broken file.
    db = std::make_shared<AppDatabase>(broken);
    start();
    signIn();
    ASSERT_TRUE(waitUntil([&]() { return LogCapture::contains(QStringLiteral("PersonalSessionFlow: Error starting session")); }));
    EXPECT_TRUE(settlesAt(SessionStatus::unauthenticated));
    // The failed start settles unauthenticated while the epoch stays at 1.
    EXPECT_EQ(epoch(), 1);
    signIn(); // signs the held user out first, then in again
    // The next sign-in starts again and moves the epoch to 2.
    ASSERT_TRUE(waitUntil([&]() { FakeTime::flush(); return epoch() == 2; }));
}

TEST_F(SessionLifecycleTest, ASignOutDuringEitherLoginLeavesNoRowMergeSocketOrReadyBehind)
{
    // Runs the slow path, with no profile flag, and the fast path, with the flag set, where ready
    // does not wait for the login.
    for (const bool fastPath : {false, true}) {
        SCOPED_TRACE(fastPath ? "fast path" : "slow path");
        prefs->clear();
        if (fastPath)
            markCompleted();
        start();
        logins = 0;
        // The learner signs out while the backend holds the login; its reply arrives afterwards.
        duringLogin = [this]() { spawnGuarded(session->endSession()); };
        signIn();
        ASSERT_TRUE(waitUntil([&]() { return logins == 1; }));
        ASSERT_TRUE(settlesAt(SessionStatus::unauthenticated));
        const qint64 ended = epoch();
        // Epoch 2: the start and the sign-out.
        EXPECT_EQ(ended, 2);
        // Let the reply reach the client and every continuation run.
        ASSERT_TRUE(waitUntil([&]() { FakeTime::flush(); return !identity->currentUser(); }));
        for (int i = 0; i < 5; ++i) {
            FakeTime::flush();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(session->state().status, SessionStatus::unauthenticated);
        // The late reply starts nothing: the epoch, the users row, the socket and the sync manager
        // all stay as the sign-out left them.
        EXPECT_EQ(epoch(), ended);
        EXPECT_FALSE(row());
        EXPECT_EQ(ws.acceptedConnections(), 0);
        EXPECT_FALSE(container->read(cloudSyncManagerProvider)->isListening());
        // Cleared before stop(), so the teardown does not start another sign-out.
        duringLogin = nullptr;
        stop();
    }
}

TEST_F(SessionLifecycleTest, OnAClassroomWorkstationAUserFoundAtLaunchIsSignedOut)
{
    // The identity user exists before any container does, as if kept from an earlier run.
    signIn(); // kept from an earlier run
    ASSERT_TRUE(writeTestFile(classroomFile(), R"({"workstation": true, "school": {"id": "s-lab", "name": "Lab School"}})"));
    start();
    EXPECT_EQ(session->state().status, SessionStatus::authenticating) << "restoring at creation";
    ASSERT_TRUE(settlesAt(SessionStatus::unauthenticated));
    EXPECT_FALSE(identity->currentUser());
    // The launch user is signed out without any login being sent.
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("PersonalSessionFlow: Firebase user not allowed at launch; signing it out.")));
}

TEST_F(SessionLifecycleTest, AStoredPupilSessionAlsoSignsTheUserFoundAtLaunchOut)
{
    signIn();
    // A saved pupil session is enough to make the launch user be signed out, even on an ordinary
    // computer.
    runTask(tokens->saveStudentSession(QStringLiteral("pupil-token"), true, QStringLiteral("p1")));
    start();
    ASSERT_TRUE(settlesAt(SessionStatus::unauthenticated));
    EXPECT_FALSE(identity->currentUser());
    EXPECT_EQ(logins, 0);
}

TEST_F(SessionLifecycleTest, AWorkstationQueryThatKeepsFailingCountsAsAnOrdinaryComputer)
{
    signIn();
    // The setting file is truncated JSON, so every read of it fails.
    ASSERT_TRUE(writeTestFile(classroomFile(), "{\"workstation\": tru"));
    // Counts the error entries for a failed read of the classroom setting.
    const auto asked = [] {
        auto reads = LogCapture::entries(LogLevel::error);
        reads.removeIf([](const LogEntry &e) { return !e.message.contains(QStringLiteral("invalid classroom setting")); });
        return reads.size();
    };
    start();
    ASSERT_TRUE(waitUntil([&]() {
        // The pauses between the three reads; then time stands, so no request timer runs out while the
        // login travels over the real socket.
        if (asked() < 3)
            time->advance(std::chrono::seconds(1));
        FakeTime::flush();
        return session->state().status == SessionStatus::ready;
    }));
    // Exactly three failed reads, after which the computer counts as ordinary and the kept user
    // starts.
    EXPECT_EQ(asked(), 3) << LogCapture::dump().toStdString();
    // A kept profile reaches ready before its background login does.
    ASSERT_TRUE(waitUntil([&]() {
        FakeTime::flush();
        return logins > 0;
    }));
    // The kept user's start sends exactly one login.
    EXPECT_EQ(logins, 1);
}

TEST_F(SessionLifecycleTest, TheFirstUserFoundAtLaunchStartsOnceOnAnOrdinaryComputer)
{
    signIn();
    start();
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    FakeTime::flush();
    // The identity stream reports the same user again, but epoch 1 shows no second start.
    EXPECT_EQ(epoch(), 1) << "the stream's first value starts nothing more";
    EXPECT_EQ(logins, 1);
}

// The teardown changes state before its first wait, a second end call joins the same teardown, and
// only the account's data is wiped. The audio flag and the profile flag are kept. Once
// unauthenticated, another end only clears the pupil token.
TEST_F(SessionLifecycleTest, TheTeardownRunsInOrderAndLeavesTheComputerClean)
{
    start();
    signIn();
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    // The audio flag must survive the wipe, while the cached leaderboard must not.
    prefs->setBool(QStringLiteral("bgm_enabled"), false);
    prefs->setString(QStringLiteral("cached_global_leaderboard"), QStringLiteral("{}"));
    // Watched, as the screens do, so the two auto-disposing values stay.
    const Subscription keepTab = container->listen<std::shared_ptr<NavbarIndexNotifier>>(navbarIndexProvider, [](const auto &) {});
    const Subscription keepForm =
        container->listen<std::shared_ptr<RegistrationNotifier>>(registrationNotifierProvider, [](const auto &) {});
    container->read(navbarIndexProvider)->setIndex(2);
    container->read(registrationNotifierProvider)->setBasicInfo(QStringLiteral("Novice"), QStringLiteral("Ada"));
    const auto notifier = container->read(registrationNotifierProvider);
    // The learner's outgoing challenge must not reach the next learner.
    container->read(pendingChallengeNotifierProvider)
        ->setChallenge(GlobalPlayer{QStringLiteral("p2"), QStringLiteral("Ana"), 1000, QStringLiteral("avatar_02"), true},
                       QStringLiteral("raduza_dired"), QDateTime(), QStringLiteral("c1"));

    // Nor the challenge shown to this learner: the toast would stay over the sign-in screen.
    const Subscription keepIncoming =
        container->listen<std::shared_ptr<IncomingChallengeNotifier>>(incomingChallengeNotifierProvider, [](const auto &) {});
    container->read(incomingChallengeNotifierProvider)
        ->receiveChallenge(GlobalPlayer::placeholder(QStringLiteral("p2"), QStringLiteral("Ana")), IncomingChallengeDisplayType::toast,
                           QStringLiteral("c2"), QStringLiteral("raduza_dired"), QuestionTopic::arithmetic);

    // Both calls are made before either is awaited, to check what each call does at once and that
    // they share one teardown.
    auto first = session->endSession();
    auto second = session->endSession(SessionEndReason::idle);
    // The incoming challenge is cleared at once, before the teardown's first wait.
    EXPECT_EQ(container->read(incomingChallengeNotifierProvider)->state(), IncomingChallengeState{}) << "at once, before any wait";
    // Unauthenticated before the first wait of the teardown.
    EXPECT_EQ(session->state(), (SessionState{SessionStatus::unauthenticated, std::nullopt, false, SessionEndReason::signOut}));
    EXPECT_EQ(epoch(), 2);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(epoch(), 2) << "two calls, one teardown";
    EXPECT_FALSE(identity->currentUser());
    // The identity client's stored entry is removed from the key store.
    EXPECT_FALSE(keys->entries.contains(IdentityClient::kStorageKey));
    EXPECT_EQ(prefs->getBool(QStringLiteral("bgm_enabled")), false);
    // The profile-completed flag survives, so a later sign-in on this computer can take the path
    // that has the flag.
    EXPECT_EQ(prefs->getBool(uid + QStringLiteral("_profile_completed")), true);
    EXPECT_FALSE(prefs->containsKey(QStringLiteral("cached_global_leaderboard")));
    EXPECT_TRUE(runTask(db->userDao().getAllUsers()).empty());
    EXPECT_EQ(container->read(navbarIndexProvider)->index(), 0);
    // A different registration notifier instance shows the auto-disposing value was rebuilt, not
    // just reset.
    EXPECT_NE(container->read(registrationNotifierProvider), notifier);
    EXPECT_EQ(container->read(registrationNotifierProvider)->state(), RegistrationState{});
    EXPECT_EQ(container->read(pendingChallengeNotifierProvider)->state(), PendingChallengeState{});
    EXPECT_FALSE(session->hasLifecycleListener());
    EXPECT_FALSE(container->read(cloudSyncManagerProvider)->isListening());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SessionTeardown: System cleared!")));

    // While unauthenticated only the pupil token is cleared.
    runTask(tokens->saveStudentSession(QStringLiteral("pupil-token"), false, QStringLiteral("p1")));
    prefs->setString(QStringLiteral("cached_global_leaderboard"), QStringLiteral("{}"));
    container->read(navbarIndexProvider)->setIndex(1);
    runTask(session->endSession());
    EXPECT_FALSE(tokens->hasStudentSession());
    // Already unauthenticated, so the epoch does not move, and the cache and tab set after the
    // first end are left alone.
    EXPECT_EQ(epoch(), 2);
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("cached_global_leaderboard")));
    EXPECT_EQ(container->read(navbarIndexProvider)->index(), 1);
}

TEST_F(SessionLifecycleTest, TheHomeTabIsResetEvenWhenTheCleanUpFails)
{
    // A null cleaner makes the clean-up step fail, which the teardown logs.
    start({overrideWithValue(sessionStorageCleanerProvider, std::shared_ptr<SessionStorageCleaner>())});
    signIn();
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    const Subscription keepTab = container->listen<std::shared_ptr<NavbarIndexNotifier>>(navbarIndexProvider, [](const auto &) {});
    container->read(navbarIndexProvider)->setIndex(2);
    runTask(session->endSession());
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("SessionTeardown: Error ending session")));
    // The home tab is reset even though the clean-up failed.
    EXPECT_EQ(container->read(navbarIndexProvider)->index(), 0);
}

TEST_F(SessionLifecycleTest, TheAccountSigningOutEndsThePersonalSession)
{
    start();
    signIn();
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    // The sign-out comes from the identity client, not the session service, and still ends the
    // session.
    runTask(identity->signOut());
    ASSERT_TRUE(settlesAt(SessionStatus::unauthenticated));
    EXPECT_EQ(epoch(), 2);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("PersonalSessionFlow: Auth is null. Triggering cleanup.")));
}

TEST_F(SessionLifecycleTest, RegistrationStepsMoveTheSessionOnToReady)
{
    // A new account: the login reports the first registration step, so the start settles at
    // needsBasicInfo.
    registrationStatus = QStringLiteral("profile");
    start();
    signIn();
    ASSERT_TRUE(settlesAt(SessionStatus::needsBasicInfo));
    runTask(session->advanceRegistrationStatus(QStringLiteral("avatarSelection")));
    EXPECT_EQ(session->state().status, SessionStatus::needsAvatar);
    // No socket is opened before the session is ready.
    EXPECT_EQ(ws.acceptedConnections(), 0);
    runTask(session->advanceRegistrationStatus(QStringLiteral("completed")));
    EXPECT_EQ(session->state().status, SessionStatus::ready);
    // Reaching completed sets the profile flag and opens the socket.
    EXPECT_EQ(prefs->getBool(uid + QStringLiteral("_profile_completed")), true);
    EXPECT_TRUE(waitUntil([&]() { return ws.acceptedConnections() == 1; }));
    EXPECT_TRUE(session->hasLifecycleListener());
}

TEST_F(SessionLifecycleTest, ComingBackAfterFiveMinutesAlsoSyncs)
{
    start();
    signIn();
    ASSERT_TRUE(settlesAt(SessionStatus::ready));
    ASSERT_TRUE(waitUntil([&]() { return ws.acceptedConnections() == 1; }));
    const auto snapshots = [this]() { return backend.count(QStringLiteral("GET"), QStringLiteral("/sync/snapshot")); };
    time->advance(20s); // past the sync debounce
    const int before = snapshots();

    lifecycle->set(AppLifecycleState::paused);
    // A pause of 4 min 59 s only reconnects the socket.
    time->advance(4min + 59s);
    lifecycle->set(AppLifecycleState::resumed);
    EXPECT_TRUE(waitUntil([&]() { return ws.acceptedConnections() == 2; }));
    FakeTime::flush();
    EXPECT_EQ(snapshots(), before) << "4:59 reconnects only";

    lifecycle->set(AppLifecycleState::paused);
    // A pause of exactly 5 min also requests a snapshot on resume.
    time->advance(5min);
    lifecycle->set(AppLifecycleState::resumed);
    EXPECT_TRUE(waitUntil([&]() { return snapshots() > before; }));
    EXPECT_TRUE(waitUntil([&]() { return ws.acceptedConnections() == 3; }));
}

} // namespace

namespace {

// Counts builds of the value below; the test resets it.
int builds = 0;
// A value tied to the session through invalidateOnLogout, returning its build number so a rebuild
// shows as a new number.
const Provider<int> perUserValueProvider(QStringLiteral("perUserValueProvider"), [](Ref &ref) {
    invalidateOnLogout(ref);
    return ++builds;
});

TEST(InvalidateOnLogout, OnlyTheEndOfAReadySessionDiscardsTheValue)
{
    ProviderContainer container;
    // The service is read first, so it exists before the value is first built.
    auto session = container.read(sessionLifecycleServiceProvider);
    builds = 0;
    ASSERT_EQ(container.read(perUserValueProvider), 1);
    const SessionState ready{SessionStatus::ready, QStringLiteral("u1"), false, std::nullopt};
    const SessionState authenticating{SessionStatus::authenticating, QStringLiteral("u1"), false, std::nullopt};
    struct Step {
        SessionState next;
        int value; // the value read after the change
    };
    // Only the move from ready to unauthenticated discards the value. A failed start that goes
    // from authenticating to unauthenticated keeps 1. The end of the ready session rebuilds it as
    // 2. Moving from ready to needsAvatar keeps 2.
    const Step steps[] = {
        {authenticating, 1},
        {SessionState::unauthenticated(), 1}, // a failed start
        {ready, 1},
        {SessionState{SessionStatus::unauthenticated, std::nullopt, false, SessionEndReason::signOut}, 2},
        {ready, 2},
        {SessionState{SessionStatus::needsAvatar, QStringLiteral("u1"), false, std::nullopt}, 2},
    };
    for (const Step &step : steps) {
        // States are set directly, so each move is checked without running a real start or
        // teardown.
        session->setState(step.next);
        EXPECT_EQ(container.read(perUserValueProvider), step.value) << toString(step.next).toStdString();
    }
}

} // namespace
