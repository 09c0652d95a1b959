/*
 * Drives VantrelWsService end to end against a fake WebSocket server through WsServiceFixture.
 * Fake time means ping, pong-timeout and back-off timers fire only when a test calls
 * time->advance. Each test connects, usually through connectAndConfirm, then feeds in frames,
 * lifecycle changes, reachability reports or token failures. It then checks the service state, the
 * frames the server received, the published events and the captured log lines. Socket traffic
 * arrives asynchronously, so those checks go through waitUntil or waitForLog, while timer-driven
 * steps are checked straight after an advance.
 */
#include "tests/live/ws_service_fixture.h"

#include "app/core/utils/guarded_zone.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

using VantrelWsServiceTest = WsServiceFixture;

TEST_F(VantrelWsServiceTest, OnlyTheServersConnectedEnvelopeMakesItConnected)
{
    // Greeting is switched off, so the connection opens without the server's "connected" envelope;
    // the test sends that envelope itself further down.
    server.setGreetOnOpen(false);
    // The fixture's pupil token, "pupil-token", is the bearer the handshake must carry.
    runTask(service->connect());
    ASSERT_TRUE(waitUntil([&] { return server.hasOpenConnection(); }));
    EXPECT_EQ(server.handshakeAuthorizations(), QStringList{QStringLiteral("Bearer pupil-token")});
    FakeTime::flush();
    EXPECT_EQ(service->state(), WsConnectionState::connecting) << "the transport opening is not the session being ready";

    // Sent while still connecting; the last check shows it reaches the server only after the
    // session is confirmed, serialized with "event" before "data".
    service->send(QStringLiteral("early"), QJsonObject{{QStringLiteral("n"), 1}});
    // Focus coming back while the server has not spoken yet changes nothing.
    lifecycle->set(AppLifecycleState::inactive);
    lifecycle->set(AppLifecycleState::resumed);
    FakeTime::flush();
    EXPECT_EQ(service->state(), WsConnectionState::connecting);
    // A single accepted connection proves the resume did not start a second attempt while the
    // first was waiting for the server.
    EXPECT_EQ(server.acceptedConnections(), 1);

    server.sendConnected();
    ASSERT_TRUE(waitUntil([&] { return timeline.contains(QStringLiteral("event:connected")); }));
    // States are recorded before the event is published, so listeners to the "connected" event
    // already see the connected state.
    EXPECT_EQ(timeline, (QStringList{QStringLiteral("state:connecting"), QStringLiteral("state:connected"),
                                     QStringLiteral("event:connected")}));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Connecting to WebSocket...")));
    // Exactly one envelope event means the held "early" frame was flushed once, not duplicated.
    ASSERT_TRUE(waitUntil([&] { return envelopeEvents().size() == 1; }));
    EXPECT_EQ(server.receivedFrames().first(), QStringLiteral("{\"event\":\"early\",\"data\":{\"n\":1}}"))
        << "written on the client once it is open, event first";
}

// With the pupil token cleared and no identity signed in, connect() passes through connecting back
// to disconnected. It leaves no timer behind and never reaches the server.
TEST_F(VantrelWsServiceTest, WithNobodySignedInConnectStopsWithoutScheduling)
{
    runTask(tokens->clearStudentToken());
    runTask(service->connect());
    FakeTime::flush();
    EXPECT_EQ(service->state(), WsConnectionState::disconnected);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Cannot connect — nobody is signed in.")));
    EXPECT_EQ(time->activeTimers(), 0);
    EXPECT_TRUE(server.handshakeAuthorizations().isEmpty());
    EXPECT_EQ(states, (QList<WsConnectionState>{WsConnectionState::connecting, WsConnectionState::disconnected}));
}

// Pings start 10 s after "connected": at 9999 ms nothing has gone out, and the one extra
// millisecond sends the first ping.
TEST_F(VantrelWsServiceTest, PingsEveryTenSecondsAndAPongKeepsTheConnection)
{
    connectAndConfirm();
    time->advance(9999ms);
    EXPECT_TRUE(server.receivedOfType(QStringLiteral("ping")).isEmpty());
    time->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return server.receivedOfType(QStringLiteral("ping")).size() == 1; }));
    // The ping carries the fake clock's current time in milliseconds since the epoch.
    EXPECT_EQ(server.receivedOfType(QStringLiteral("ping")).first().value(QStringLiteral("timestamp")).toInteger(),
              time->now().toMSecsSinceEpoch());
    // Waiting for the client's receive log of the server's pong ensures the pong is handled before
    // the next ten seconds are advanced.
    ASSERT_TRUE(waitForLog(QStringLiteral("WebSocket: Received data: {\"timestamp\"")));
    FakeTime::flush();

    // A second ping at 20 s, with no pong-timeout log and still one connection, shows the pong
    // cleared the 5 s timeout armed by the first ping.
    time->advance(10s);
    ASSERT_TRUE(waitUntil([&] { return server.receivedOfType(QStringLiteral("ping")).size() == 2; }));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Pong timeout")));
    EXPECT_EQ(service->state(), WsConnectionState::connected);
    EXPECT_EQ(server.acceptedConnections(), 1);
}

// A ping from the server gets a pong echoing its timestamp. Neither control frame shows up in the
// "Raw JSON received" log, whichever key the frame starts with.
TEST_F(VantrelWsServiceTest, ServerPingsAreAnsweredAtOnceWithTheirTimestamp)
{
    connectAndConfirm();
    server.sendPing(1234567);
    ASSERT_TRUE(waitUntil([&] { return !server.receivedOfType(QStringLiteral("pong")).isEmpty(); }));
    EXPECT_EQ(server.receivedFrames().last(), QStringLiteral("{\"type\":\"pong\",\"timestamp\":1234567}"));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Raw JSON received: {\"timestamp\"")));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Raw JSON received: {\"type\"")));
}

// Without pongs the connection is killed 5 s after the first ping (15 s after "connected"), then the
// reconnects wait 1, 2, 4, 8, 16, 30, 30 s (plus the jitter) while the server refuses the token; the
// server's "connected" resets the count.
TEST_F(VantrelWsServiceTest, AZombieIsKilledAndReconnectsBackOffCappedUntilTheServerConfirms)
{
    // From here on the server stays silent on pings, so every ping runs into its pong timeout.
    server.setAnswerPings(false);
    connectAndConfirm();
    time->advance(10s);
    ASSERT_TRUE(waitUntil([&] { return server.receivedOfType(QStringLiteral("ping")).size() == 1; }));
    // The first ping went out at 10 s; the timeout is 5 s after it, so 4999 ms later the
    // connection is still up and 1 ms more kills it.
    time->advance(4999ms);
    EXPECT_EQ(service->state(), WsConnectionState::connected);
    time->advance(1ms);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Pong timeout! Zombie connection detected.")));
    EXPECT_EQ(service->state(), WsConnectionState::reconnecting);
    // 1.25 s is the 1 s base delay for the first attempt plus the fixture's 250 ms jitter.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Reconnecting in 1.25 seconds...")));
    ASSERT_TRUE(waitUntil([&] { return !server.hasOpenConnection(); })) << "the dead connection is closed";

    // From now on the server refuses the token at the handshake.
    server.setAcceptedToken(QStringLiteral("someone-else"));
    // Each entry is base delay plus 250 ms jitter: 1, 2, 4, 8, 16, then 30 s twice because of the
    // cap. The loop advances one millisecond short of each delay to see that no attempt has
    // happened yet. It then advances the last millisecond, waits for the rejected handshake and
    // checks that the next delay was logged.
    const QList<int> expectedMs{1250, 2250, 4250, 8250, 16250, 30250, 30250};
    for (int i = 0; i + 1 < expectedMs.size(); ++i) {
        SCOPED_TRACE(i);
        time->advance(std::chrono::milliseconds(expectedMs[i] - 1));
        EXPECT_EQ(server.rejectedHandshakes(), i);
        time->advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return server.rejectedHandshakes() == i + 1; }));
        // Every delay here has a fraction, so QString::number gives the logged text, for example
        // 2250 / 1000.0 prints "2.25".
        const QString next = QStringLiteral("VantrelWsService: Reconnecting in %1 seconds...")
                                 .arg(QString::number(expectedMs[i + 1] / 1000.0));
        ASSERT_TRUE(waitForLog(next)) << next.toStdString() << "\n" << LogCapture::dump().toStdString();
        EXPECT_EQ(service->state(), WsConnectionState::reconnecting);
    }
    // The logs for the 6th and 7th entries both read 30.25 s, so the cap holds across attempts.
    EXPECT_EQ(countLogs(QStringLiteral("VantrelWsService: Reconnecting in 30.25 seconds...")), 2);
    // A refused handshake reaches the service as a stream error whose text includes the HTTP
    // status.
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Stream error: Connection error: ")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("401")));

    // Accepted again: the server's "connected" resets the back-off.
    server.setAcceptedToken(QStringLiteral("pupil-token"));
    server.setAnswerPings(true);
    // Advancing the last scheduled 30.25 s delay lets that attempt through now that the token is
    // accepted again.
    time->advance(30250ms);
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }));
    LogCapture::clear();
    // Dropping right after the confirmation is logged with the first delay again, which shows
    // "connected" reset the attempt count.
    server.resetConnection();
    ASSERT_TRUE(waitForLog(QStringLiteral("VantrelWsService: Reconnecting in 1.25 seconds...")));
}

// 51 sends while disconnected: the queue holds 50, so e1 is dropped once and e2 to e51 remain.
TEST_F(VantrelWsServiceTest, TheOfflineQueueKeepsTheNewestFiftyAndSendsThemInOrder)
{
    for (int i = 1; i <= 51; ++i)
        service->send(QStringLiteral("e%1").arg(i), QJsonObject{{QStringLiteral("i"), i}});
    EXPECT_EQ(service->queuedEventCount(), 50);
    EXPECT_EQ(countLogs(QStringLiteral("VantrelWsService: Offline queue full. Dropping oldest event.")), 1);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Disconnected. Queueing \"e51\".")));

    connectAndConfirm();
    ASSERT_TRUE(waitUntil([&] { return envelopeEvents(QStringLiteral("e")).size() == 50; }));
    QStringList expected;
    for (int i = 2; i <= 51; ++i)
        expected << QStringLiteral("e%1").arg(i);
    EXPECT_EQ(envelopeEvents(QStringLiteral("e")), expected);
    // The queue's own queuedAtMs field is stripped before a frame goes on the wire.
    EXPECT_FALSE(server.receivedFrames().first().contains(QStringLiteral("queuedAtMs")));
    EXPECT_EQ(service->queuedEventCount(), 0);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Flushing 50 queued events.")));
}

// "stale" is queued at t, "fresh" at t+1 ms, and the third argument marks "gesture" as volatile,
// so it is neither queued nor logged. After 10000 ms more, stale is 10001 ms old and dropped,
// while fresh is exactly 10000 ms old and still sent.
TEST_F(VantrelWsServiceTest, AtTheFlushEntriesOlderThanTenSecondsAreDropped)
{
    service->send(QStringLiteral("stale"));
    time->advance(1ms);
    service->send(QStringLiteral("fresh"));
    service->send(QStringLiteral("gesture"), QJsonObject(), true);
    time->advance(10000ms);
    EXPECT_EQ(service->queuedEventCount(), 2) << "a volatile event is not queued";
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("gesture")));

    connectAndConfirm();
    ASSERT_TRUE(waitUntil([&] { return envelopeEvents().size() == 1; }));
    EXPECT_EQ(envelopeEvents(), QStringList{QStringLiteral("fresh")}) << "10,000 ms old is still sent";
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Dropped stale queued event stale (TTL > 10s)")));
}

// A drop schedules a reconnect after 1.25 s. Sends made meanwhile are queued and arrive in order
// over the second connection once that delay has passed.
TEST_F(VantrelWsServiceTest, EventsSentWhileReconnectingArriveAfterTheReconnect)
{
    connectAndConfirm();
    server.resetConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::reconnecting; }));
    service->send(QStringLiteral("answer"), QJsonObject{{QStringLiteral("n"), 1}});
    service->send(QStringLiteral("answer"), QJsonObject{{QStringLiteral("n"), 2}});
    EXPECT_EQ(service->queuedEventCount(), 2);

    time->advance(1250ms);
    ASSERT_TRUE(waitUntil([&] { return server.receivedEnvelopes(QStringLiteral("answer")).size() == 2; }));
    const auto answers = server.receivedEnvelopes(QStringLiteral("answer"));
    EXPECT_EQ(answers[0].value(QStringLiteral("data")).toObject().value(QStringLiteral("n")).toInt(), 1);
    EXPECT_EQ(answers[1].value(QStringLiteral("data")).toObject().value(QStringLiteral("n")).toInt(), 2);
    EXPECT_EQ(server.acceptedConnections(), 2);
}

// The same AUTH_INVALID_TOKEN error arrives twice. The pupil token is cleared only once, and both
// errors are still published after the initial "connected", making three events.
TEST_F(VantrelWsServiceTest, ARejectedPupilTokenEndsThePupilSessionOnceAndStopsReconnecting)
{
    int cleared = 0;
    auto sub = tokens->studentTokenCleared().listen([&](const std::monostate &) { ++cleared; });
    connectAndConfirm();
    server.sendText(QStringLiteral("{\"event\":\"error\",\"code\":\"AUTH_INVALID_TOKEN\"}"));
    server.sendText(QStringLiteral("{\"event\":\"error\",\"code\":\"AUTH_INVALID_TOKEN\"}"));
    ASSERT_TRUE(waitUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(tokens->hasStudentSession());
    EXPECT_EQ(events[1].value(QStringLiteral("event")).toString(), QStringLiteral("error")) << "still published";
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Server ended the student session (AUTH_INVALID_TOKEN).")));

    // With the pupil session gone, a close from the server ends in disconnected with no reconnect
    // timer.
    server.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::disconnected; }));
    EXPECT_EQ(time->activeTimers(), 0) << "no reconnect";
}

// Signed in through the identity instead of a pupil token, the same error code is only published:
// it clears nothing, and a later close still leads to a reconnect.
TEST_F(VantrelWsServiceTest, AServerErrorOnAPersonalConnectionIsOnlyPublished)
{
    runTask(tokens->clearStudentToken());
    identity->signIn();
    server.setAcceptedToken(QStringLiteral("firebase-token-1"));
    connectAndConfirm();
    server.sendText(QStringLiteral("{\"event\":\"error\",\"code\":\"AUTH_INVALID_TOKEN\"}"));
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    server.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::reconnecting; }));
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Server ended the student session")));
}

// Each failure text from the identity's token read picks a log line and decides whether the retry
// forces a token refresh. Only the first line of a network failure is logged. A 401 or the word
// Unauthorized forces the refresh. Anything else is logged as a plain connect failure.
TEST_F(VantrelWsServiceTest, AFailedTokenReadIsClassifiedAndRetried)
{
    struct Case {
        const char *failure;
        const char *log;
        bool forcesRefresh;
    };
    const Case cases[] = {
        {"[firebase_auth/network-request-failed] offline\nmore", "VantrelWsService: Offline or token fetch failed, will retry... ([firebase_auth/network-request-failed] offline)", false},
        {"HTTP 401 from token endpoint", "VantrelWsService: Unauthorized. Forcing token refresh on next attempt.", true},
        {"token endpoint said Unauthorized", "VantrelWsService: Unauthorized. Forcing token refresh on next attempt.", true},
        {"quota exceeded", "VantrelWsService: Failed to connect - quota exceeded", false},
    };
    runTask(tokens->clearStudentToken());
    identity->signIn();
    server.setAcceptedToken(QStringLiteral("firebase-token-2"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failure);
        LogCapture::clear();
        identity->calls.clear();
        identity->failure = QString::fromUtf8(c.failure);
        // A fresh service per case, so each case starts with its own attempt count and its own
        // forced-refresh flag.
        makeService();
        runTask(service->connect());
        EXPECT_TRUE(LogCapture::contains(QString::fromUtf8(c.log))) << LogCapture::dump().toStdString();
        EXPECT_EQ(service->state(), WsConnectionState::reconnecting);
        // Clearing the failure before the 1.25 s retry lets the retry's token read succeed.
        // calls.at(1) is that retry's read, and calls.at(0) is the failed one.
        identity->failure.reset();
        time->advance(1250ms);
        ASSERT_GE(identity->calls.size(), 2);
        EXPECT_EQ(identity->calls.at(1), c.forcesRefresh ? QStringLiteral("idToken(force)") : QStringLiteral("idToken"));
        service->disconnect();
    }
}

// Only paused detaches. inactive and hidden keep the connection and its state, while paused
// reports disconnected and stops every timer, so 20 s pass without a ping.
TEST_F(VantrelWsServiceTest, GoingToTheBackgroundPausesAndComingBackResumes)
{
    connectAndConfirm();
    lifecycle->set(AppLifecycleState::inactive);
    lifecycle->set(AppLifecycleState::hidden);
    EXPECT_EQ(service->state(), WsConnectionState::connected);
    lifecycle->set(AppLifecycleState::paused);
    EXPECT_EQ(service->state(), WsConnectionState::disconnected);
    EXPECT_EQ(time->activeTimers(), 0);
    time->advance(20s);
    EXPECT_TRUE(server.receivedOfType(QStringLiteral("ping")).isEmpty());

    // The socket was still open, so resuming returns to connected without a new connection and
    // restarts the 10 s ping timer.
    lifecycle->set(AppLifecycleState::resumed);
    EXPECT_EQ(service->state(), WsConnectionState::connected) << "the connection stayed open";
    EXPECT_EQ(server.acceptedConnections(), 1);
    time->advance(10s);
    ASSERT_TRUE(waitUntil([&] { return server.receivedOfType(QStringLiteral("ping")).size() == 1; }));

    // Closed while in the background: coming back reconnects.
    lifecycle->set(AppLifecycleState::paused);
    // This time the server closes the connection while the app is paused, so the resume has to
    // open a second connection.
    server.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return !client->isConnected(); }));
    lifecycle->set(AppLifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }));
    EXPECT_EQ(server.acceptedConnections(), 2);
}

// Focus coming back during the back-off connects at once; the reconnect that was scheduled must not then
// tear down the fresh connection (and whatever the server sends on it).
TEST_F(VantrelWsServiceTest, AResumeDuringTheBackOffReplacesTheScheduledReconnect)
{
    connectAndConfirm();
    server.resetConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::reconnecting; }));
    lifecycle->set(AppLifecycleState::inactive);
    lifecycle->set(AppLifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }));
    EXPECT_EQ(server.acceptedConnections(), 2);

    // Advancing past the 1.25 s back-off fires whatever the drop had scheduled. The 100 ms wait is
    // expected to time out, and its result is deliberately ignored; the checks below must still
    // see two connections.
    time->advance(1250ms);
    waitUntil([&] { return server.acceptedConnections() > 2; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server.acceptedConnections(), 2);
    EXPECT_EQ(service->state(), WsConnectionState::connected);
    EXPECT_TRUE(server.hasOpenConnection());
}

TEST_F(VantrelWsServiceTest, ReachabilityReportsDropAndRestoreUntilAManualDisconnect)
{
    connectAndConfirm();
    // A loss report drops the connection at once and enters reconnecting, so later sends go to the
    // queue rather than the abandoned socket.
    network->report(false);
    FakeTime::flush();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: OS reported network loss. Disconnecting instantly.")));
    EXPECT_EQ(service->state(), WsConnectionState::reconnecting);
    service->send(QStringLiteral("kept"));
    EXPECT_EQ(service->queuedEventCount(), 1) << "nothing is written into the abandoned connection";

    // A restore report connects at once instead of waiting out the 1.25 s back-off, then flushes
    // the queued "kept".
    network->report(true);
    FakeTime::flush();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: OS reported network restored. Reconnecting instantly.")));
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; })) << "without waiting for the back-off";
    ASSERT_TRUE(waitUntil([&] { return envelopeEvents() == QStringList{QStringLiteral("kept")}; }));

    // A manual disconnect removes the reachability listener. Connecting again does not add it
    // back, so a later loss report leaves the connection alone.
    service->disconnect();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Disconnecting.")));
    EXPECT_EQ(network->listenerCount(), 0);
    connectAndConfirm();
    LogCapture::clear();
    network->report(false);
    FakeTime::flush();
    EXPECT_EQ(service->state(), WsConnectionState::connected) << "reachability is no longer followed";
}

namespace {
// An identity whose token read takes a second of fake time.
class SlowIdentity final : public IIdentityAuth {
public:
    // The token read sleeps one fake second, so a test can act while connect() is suspended
    // waiting for the bearer.
    explicit SlowIdentity(std::shared_ptr<FakeTime> time) : time_(std::move(time)) {}
    std::optional<IdentityUser> currentUser() const override { return IdentityUser{QStringLiteral("u"), {}, {}}; }
    // The force flag is ignored, and the read resumes only when the test advances fake time by at
    // least one second.
    QCoro::Task<std::optional<QString>> idToken(bool) override
    {
        co_await time_->sleep(1s);
        co_return QStringLiteral("slow-token");
    }
    QCoro::Task<void> signOut() override { co_return; }

private:
    std::shared_ptr<FakeTime> time_;
};
} // namespace

TEST_F(VantrelWsServiceTest, ADisconnectWhileTheBearerIsReadOpensNothing)
{
    // Rebuilds the token manager around SlowIdentity, so every bearer read takes one fake second.
    // The aliasing shared_ptr shares ownership of the fake time while pointing at its WallClock
    // base.
    tokens = std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), std::make_shared<SlowIdentity>(time),
                                            std::shared_ptr<WallClock>(time, time.get()), TokenManager::PreferencesAccessor());
    server.setAcceptedToken(std::nullopt);
    makeService();
    bool finished = false;
    // spawnGuarded starts connect(), which suspends inside the slow token read, so disconnect()
    // runs while the bearer is still pending.
    spawnGuarded([&]() -> QCoro::Task<void> {
        co_await service->connect();
        finished = true;
    });
    service->disconnect();
    // Completing the read must let connect() finish without opening a socket, observing the
    // lifecycle or sending a handshake.
    time->advance(1s);
    EXPECT_TRUE(finished);
    EXPECT_EQ(service->state(), WsConnectionState::disconnected);
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(lifecycle->hasObserver(service.get()));
    EXPECT_TRUE(server.handshakeAuthorizations().isEmpty());
}

// The old connection drops while a newer connect() still reads its token: the reconnect that the drop
// schedules must not later replace the connection that the newer attempt opened.
TEST_F(VantrelWsServiceTest, ADropWhileANewerConnectReadsItsTokenLeavesTwoConnectionsNotThree)
{
    tokens = std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), std::make_shared<SlowIdentity>(time),
                                            std::shared_ptr<WallClock>(time, time.get()), TokenManager::PreferencesAccessor());
    server.setAcceptedToken(std::nullopt);
    makeService();
    // The first connect() completes once its one-second token read is advanced.
    spawnGuarded([&]() -> QCoro::Task<void> { co_await service->connect(); });
    time->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }));
    ASSERT_EQ(server.acceptedConnections(), 1);

    bool secondDone = false;
    // The second connect() starts its own slow token read before the first connection is dropped.
    spawnGuarded([&]() -> QCoro::Task<void> {
        co_await service->connect();
        secondDone = true;
    });
    // The drop schedules a reconnect 1.25 s ahead while the newer attempt is still waiting for its
    // token.
    server.resetConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::reconnecting; }));
    time->advance(1s); // the newer attempt has its token and opens the second connection
    ASSERT_TRUE(waitUntil([&] { return secondDone && service->state() == WsConnectionState::connected; }));
    ASSERT_EQ(server.acceptedConnections(), 2);

    // The 200 ms wait is expected to time out; its result is ignored, and the checks below require
    // the drop's scheduled reconnect to have done nothing.
    time->advance(2s); // past the 1.25 s the drop had scheduled
    waitUntil([&] { return server.acceptedConnections() > 2; }, std::chrono::milliseconds(200));
    EXPECT_EQ(server.acceptedConnections(), 2);
    EXPECT_EQ(service->state(), WsConnectionState::connected);
    EXPECT_TRUE(server.hasOpenConnection());
}

// None of these frames may drop the connection or schedule a reconnect. Text that is not JSON, and
// JSON that is not an array or object, fails to decode. An array is ignored as not an object, and
// a non-text event is ignored. Frames without a warning are checked only through the events
// published at the end.
TEST_F(VantrelWsServiceTest, MalformedFramesAreLoggedAndIgnoredAndTheConnectionStays)
{
    struct Case {
        const char *frame;
        const char *log; // expected warning, or null
    };
    const Case cases[] = {
        {"not json", "VantrelWsService: Failed to decode WS message: "},
        {"{\"event\":", "VantrelWsService: Failed to decode WS message: "},
        {"", "VantrelWsService: Failed to decode WS message: "},
        {"[1,2,3]", "VantrelWsService: Ignored a WS message that is not a JSON object."},
        {"[{\"event\":\"match_aborted\"}]", "VantrelWsService: Ignored a WS message that is not a JSON object."},
        {"\"connected\"", "VantrelWsService: Failed to decode WS message: "},
        {"connected", "VantrelWsService: Failed to decode WS message: "},
        {"disconnected", "VantrelWsService: Failed to decode WS message: "},
        {"42", "VantrelWsService: Failed to decode WS message: "},
        {"null", "VantrelWsService: Failed to decode WS message: "},
        {"{\"data\":{\"matchId\":\"m\"}}", nullptr},
        {"{\"event\":5,\"data\":{}}", "VantrelWsService: Ignored a WS message whose event is not a text."},
        {"{\"event\":null}", "VantrelWsService: Ignored a WS message whose event is not a text."},
        {"{\"event\":{\"x\":1}}", "VantrelWsService: Ignored a WS message whose event is not a text."},
        {"{\"type\":\"pong\",\"timestamp\":\"soon\"}", nullptr},
        {"{\"type\":7}", nullptr},
        {"{\"type\":\"ping\"}", nullptr},
        {"{\"event\":\"error\",\"code\":7}", nullptr},
        {"{\"event\":\"error\"}", nullptr},
        {"{\"event\":\"connected\",\"data\":\"x\"}", nullptr},
    };
    connectAndConfirm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        LogCapture::clear();
        server.sendText(QString::fromUtf8(c.frame));
        // Waiting for the client's receive log ensures the frame was delivered before its warning
        // is checked.
        ASSERT_TRUE(waitForLog(QStringLiteral("WebSocket: Received data: ") + QString::fromUtf8(c.frame)));
        FakeTime::flush();
        if (c.log) {
            EXPECT_TRUE(LogCapture::contains(QString::fromUtf8(c.log))) << LogCapture::dump().toStdString();
        }
        EXPECT_EQ(service->state(), WsConnectionState::connected);
    }
    // After a binary frame, an event whose data is an array is still published, and its arrival
    // marks the end of the earlier frames' processing.
    server.sendBinary(QByteArray("\x00\xff", 2));
    server.sendEvent(QStringLiteral("presence:update"), QJsonArray{1, 2});
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2 && events.last().value(QStringLiteral("event")) == QStringLiteral("presence:update"); }));
    QStringList published;
    for (const QJsonObject &e : events)
        published << e.value(QStringLiteral("event")).toString();
    // Published are the initial "connected", the two error events whatever their code, the
    // "connected" with text data, and the presence update. Nothing else from the cases is
    // published, and neither is the binary frame.
    EXPECT_EQ(published, (QStringList{QStringLiteral("connected"), QStringLiteral("error"), QStringLiteral("error"),
                                      QStringLiteral("connected"), QStringLiteral("presence:update")}));
    EXPECT_EQ(server.acceptedConnections(), 1);
    // A single active timer, the ping timer, shows that no case scheduled a reconnect.
    EXPECT_EQ(time->activeTimers(), 1) << "only the ping timer: nothing scheduled a reconnect";
    EXPECT_TRUE(tokens->hasStudentSession()) << "an error without the text code ends nothing";
}

// Builds a service by hand with zero jitter and a URL the client rejects. Connecting fails before
// any socket opens, and the first back-off is logged as exactly 1.0 seconds.
TEST_F(VantrelWsServiceTest, AnUnusableUrlFailsAtOnceAndIsRetried)
{
    subscriptions.clear();
    VantrelWsService::Dependencies deps;
    deps.url = QStringLiteral("not a websocket url");
    deps.client = client;
    deps.tokenManager = tokens;
    deps.timers = std::shared_ptr<TimerFactory>(time, time.get());
    deps.wallClock = std::shared_ptr<WallClock>(time, time.get());
    deps.jitter = [] { return 0; };
    service = std::make_shared<VantrelWsService>(std::move(deps));
    runTask(service->connect());
    FakeTime::flush();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Stream error: Connection failed: ")));
    EXPECT_EQ(service->state(), WsConnectionState::reconnecting);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("VantrelWsService: Reconnecting in 1.0 seconds...")));
}

// The base delay doubles from 1 s with each attempt and is capped at 30 s, so attempt 5, which
// would be 32 s, gives 30 s, as does every later attempt.
TEST_F(VantrelWsServiceTest, BackOffBaseDelays)
{
    const int expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
    for (int attempts = 0; attempts < 8; ++attempts)
        EXPECT_EQ(VantrelWsService::reconnectBaseDelay(attempts), std::chrono::seconds(expected[attempts])) << attempts;
}
