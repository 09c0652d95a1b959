/*
 * Tests the reachability checker, the SNTP-based time service and the retry helper. All three run
 * on a fake clock, so timeouts and periods pass only when the test advances it. Reachability tests
 * send HEAD probes to a fake server's health route and to a port that never accepts a connection.
 * Time service tests talk to a fake SNTP server whose mode chooses between a good answer, garbage,
 * a wrong origin and silence. Other tests destroy a checker or service while a request is pending
 * and check that nothing survives it or is written afterwards.
 */
#include "app/core/network/network_info_impl.h"
#include "app/core/network/time_service.h"
#include "app/core/utils/retry.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_sntp_server.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/support/unresponsive_port.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace std::chrono_literals;

namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    // Counts the checker's HEAD probes of the health route, the only route it uses on the fake
    // server.
    int probes() const { return server.count(QStringLiteral("HEAD"), QStringLiteral("/health")); }

    FakeHttpServer server;
    UnresponsivePort deadPort;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
};

TEST_F(ReachabilityTest, AnyEndpointAnswering200IsConnected)
{
    server.on(QStringLiteral("HEAD"), QStringLiteral("/health"), FakeReply::empty(200));
    // The health route of the base URL is probed together with a dead port and one more endpoint.
    // One 200 among them is enough to report connected.
    NetworkInfoImpl checker(onlineCheckUris(server.baseUrl(), {deadPort.baseUrl(), QStringLiteral("http://127.0.0.1:1/")}), time);
    EXPECT_TRUE(runTask(checker.isConnected()));
    const RecordedRequest probe = server.requests().value(0);
    EXPECT_EQ(probe.method, QStringLiteral("HEAD"));
    // Probes are plain HEAD requests that carry no credentials.
    EXPECT_FALSE(probe.hasHeader("authorization"));
}

TEST_F(ReachabilityTest, OnlyStatus200Counts)
{
    for (int status : {204, 301, 503}) {
        SCOPED_TRACE(status);
        // A 301 carries a Location header. Its target is unscripted and would answer 404, so
        // whether or not the checker follows the redirect, the result must be false.
        server.on(QStringLiteral("HEAD"), QStringLiteral("/health"),
                  status == 301 ? FakeReply::empty(301).withHeader("Location", "/elsewhere") : FakeReply::empty(status));
        // Each status gets a fresh checker, so no earlier result carries over.
        NetworkInfoImpl checker(onlineCheckUris(server.baseUrl(), {}), time);
        EXPECT_FALSE(runTask(checker.isConnected()));
    }
}

TEST_F(ReachabilityTest, DeadProbesCountAsDownWithinTheirFiveSeconds)
{
    ASSERT_TRUE(deadPort.ready());
    server.on(QStringLiteral("HEAD"), QStringLiteral("/health"), FakeReply::neverAnswer());
    NetworkInfoImpl checker(onlineCheckUris(server.baseUrl(), {deadPort.baseUrl()}), time);
    TaskProbe<bool> connected(checker.isConnected());
    // Wait until the probe has arrived, so the timeout is measured from a request that was really
    // sent.
    ASSERT_TRUE(waitUntil([&] { return probes() == 1; }));
    // One millisecond short of the 5 s timeout the result is still pending. The final millisecond
    // times out both the unanswered health probe and the dead port, and together they give false.
    time->advance(4999ms);
    EXPECT_FALSE(connected.done());
    time->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return connected.done(); }));
    EXPECT_EQ(connected.value(), false);
}

TEST_F(ReachabilityTest, ReportsTheFirstStatusThenOnlyChangesAndProbesOnlyWhileListened)
{
    server.on(QStringLiteral("HEAD"), QStringLiteral("/health"), FakeReply::empty(200));
    NetworkInfoImpl checker(onlineCheckUris(server.baseUrl(), {}), time);
    // Thirty seconds pass with no listener and the checker never probes.
    time->advance(30s);
    EXPECT_EQ(probes(), 0); // nobody listens

    QList<bool> seen;
    // The first listener starts probing and receives the first status.
    Subscription sub = checker.onConnectivityChanged().listen([&](const bool &up) { seen << up; });
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen, QList<bool>{true});

    // One 10 s period triggers the second probe. The same status is not reported again.
    time->advance(10s);
    // Wait for the probe to finish (only the re-check timer left), so the next advance cannot time it out.
    ASSERT_TRUE(waitUntil([&] { return probes() == 2 && time->activeTimers() == 1; }));
    // Flushing delivers any queued report, so a repeated status would show up here.
    FakeTime::flush();
    EXPECT_EQ(seen, QList<bool>{true}); // unchanged: nothing new

    // A second listener gets the current status at once.
    QList<bool> late;
    Subscription lateSub = checker.onConnectivityChanged().listen([&](const bool &up) { late << up; });
    ASSERT_TRUE(waitUntil([&] { return late.size() == 1; }));
    // The late listener was served the known status without an extra probe.
    EXPECT_EQ(probes(), 2);

    // After the switch to 503, the next period's probe reports false to both listeners.
    server.on(QStringLiteral("HEAD"), QStringLiteral("/health"), FakeReply::empty(503));
    time->advance(10s);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    EXPECT_EQ(late, (QList<bool>{true, false}));

    sub.cancel();
    lateSub.cancel();
    const int before = probes();
    // With every listener cancelled, 60 s pass and no probe is sent.
    time->advance(60s);
    FakeTime::flush();
    EXPECT_EQ(probes(), before);

    // Subscribing again starts afresh: the first status is always reported.
    QList<bool> again;
    Subscription againSub = checker.onConnectivityChanged().listen([&](const bool &up) { again << up; });
    ASSERT_TRUE(waitUntil([&] { return again.size() == 1; }));
    // The fresh listener gets false, which matches the 503 the server still returns.
    EXPECT_EQ(again, QList<bool>{false});
}

TEST_F(ReachabilityTest, AProbeStillWaitingGoesWithTheCheckerAndTakesItsNetworkAlong)
{
    // An https endpoint that accepts the connection and never says a word: the probe waits in its handshake,
    // as it does at the end of a start that was closed early.
    QTcpServer silent;
    // Port 0 lets the system pick a free port.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    auto checker = std::make_unique<NetworkInfoImpl>(
        QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()))}, time);
    Subscription sub = checker->onConnectivityChanged().listen([](const bool &) {});
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    // QPointer turns null when its object is deleted, which shows whether the manager and its
    // replies died with the checker.
    QPointer<QNetworkAccessManager> network(checker->network());
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply *reply : network->findChildren<QNetworkReply *>())
        replies << reply;
    // Exactly one probe reply is in flight when the checker goes.
    ASSERT_EQ(replies.size(), 1);

    // The event loop has ended: no event runs between here and the checks.
    sub.cancel();
    // No event loop runs after this point, so only deletion done directly during destruction can
    // make these pointers null.
    checker.reset();
    EXPECT_TRUE(network.isNull()) << "the manager outlives its checker";
    EXPECT_TRUE(replies.first().isNull()) << "the probe's reply outlives its checker";
}

class TimeServiceTest : public ::testing::Test {
protected:
    // Builds a service whose SNTP client and clock both use the fake time, aimed at the loopback
    // host on the given port.
    TimeService service(quint16 port)
    {
        return TimeService(time, std::make_shared<SntpClient>(QStringLiteral("127.0.0.1"), port, time));
    }
    FakeSntpServer sntp;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
};

TEST_F(TimeServiceTest, AGoodReplySetsTheOffsetAndAFailureClearsIt)
{
    // The fake server reports a clock 90 500 ms ahead of the fake time.
    sntp.offsetMs = 90'500;
    TimeService clock = service(sntp.port());
    EXPECT_FALSE(clock.synced());
    // Before any sync, now() is simply the fake clock.
    EXPECT_EQ(clock.now(), time->now());

    runTask(clock.syncTime());
    EXPECT_TRUE(clock.synced());
    EXPECT_EQ(clock.offset(), std::chrono::milliseconds(90'500));
    // After a sync, now() is the fake clock plus the offset, here 90 500 ms.
    EXPECT_EQ(clock.now(), time->now().addMSecs(90'500));

    for (auto mode : {FakeSntpServer::Mode::garbage, FakeSntpServer::Mode::wrongOrigin}) {
        // Each bad mode comes after a good sync, so the test shows a failure clearing an existing
        // offset rather than just leaving the service unsynced.
        sntp.mode = FakeSntpServer::Mode::answer;
        runTask(clock.syncTime());
        ASSERT_TRUE(clock.synced());
        sntp.mode = mode;
        runTask(clock.syncTime());
        EXPECT_FALSE(clock.synced());
        EXPECT_EQ(clock.offset(), std::nullopt);
        EXPECT_EQ(clock.now(), time->now());
    }
}

TEST_F(TimeServiceTest, ASilentServerTimesOutOnTheInjectedClock)
{
    sntp.mode = FakeSntpServer::Mode::silent;
    TimeService clock = service(sntp.port());
    // Wraps syncTime in a bool task so TaskProbe can watch it finish.
    TaskProbe<bool> sync([](TimeService &c) -> QCoro::Task<bool> {
        co_await c.syncTime();
        co_return true;
    }(clock));
    // Wait for the request, so the 5 s timeout is measured from when it was sent.
    ASSERT_TRUE(waitUntil([&] { return sntp.requests == 1; }));
    EXPECT_FALSE(sync.done());
    // Five seconds on the fake clock end the exchange unsynced, without any real waiting.
    time->advance(5s);
    ASSERT_TRUE(waitUntil([&] { return sync.done(); }));
    EXPECT_FALSE(clock.synced());
}

TEST_F(TimeServiceTest, AServiceDestroyedDuringTheExchangeIsNotWrittenAfterwards)
{
    // The service lives in storage the test owns; after its destruction the storage is filled with a pattern
    // that a late write of the exchange's outcome would change.
    for (auto mode : {FakeSntpServer::Mode::answer, FakeSntpServer::Mode::silent}) {
        SCOPED_TRACE(static_cast<int>(mode));
        sntp.mode = mode;
        sntp.requests = 0;
        // Raw aligned storage gives the test control over the object's lifetime and lets it
        // inspect the bytes after destruction.
        alignas(TimeService) unsigned char storage[sizeof(TimeService)];
        auto *service = new (storage) TimeService(time, std::make_shared<SntpClient>(QStringLiteral("127.0.0.1"), sntp.port(), time));
        TaskProbe<bool> sync([](TimeService *c) -> QCoro::Task<bool> {
            co_await c->syncTime();
            co_return true;
        }(service));
        ASSERT_FALSE(sync.done()); // waiting for the server
        service->~TimeService();
        std::memset(storage, 0xA5, sizeof storage);

        // An answering server ends the exchange on its own. A silent one needs the 5 s timeout to
        // pass on the fake clock.
        if (mode == FakeSntpServer::Mode::silent) {
            ASSERT_TRUE(waitUntil([&] { return sntp.requests == 1; }));
            time->advance(5s);
        }
        ASSERT_TRUE(waitUntil([&] { return sync.done(); }));
        // Every byte still holds the fill, so the exchange wrote nothing after the service was
        // destroyed.
        EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage), [](unsigned char b) { return b == 0xA5; }));
    }
}

TEST(RetryTest, RetriesTwiceOneSecondApartThenPropagatesTheThirdFailure)
{
    auto time = std::make_shared<FakeTime>();
    int calls = 0;
    // Each call bumps the counter. The function throws while the counter is below 3 and returns 42
    // on the third call.
    std::function<QCoro::Task<int>()> flaky = [&]() -> QCoro::Task<int> {
        ++calls;
        if (calls < 3)
            throw std::runtime_error("attempt " + std::to_string(calls));
        co_return 42;
    };
    TaskProbe<int> ok(retry<int>(flaky, time));
    // The first attempt runs at once.
    EXPECT_EQ(calls, 1);
    // The second attempt comes exactly 1 s after the first failure: not at 999 ms, but at 1000 ms.
    time->advance(999ms);
    EXPECT_EQ(calls, 1);
    time->advance(1ms);
    EXPECT_EQ(calls, 2);
    // The third attempt, one more second later, succeeds and its value is delivered.
    time->advance(1s);
    ASSERT_TRUE(ok.done());
    EXPECT_EQ(ok.value(), 42);

    // Starting at −10, the attempts number −9, −8 and −7, and all three throw because each stays
    // below 3.
    calls = -10;
    TaskProbe<int> failing(retry<int>(flaky, time));
    time->advance(2s);
    ASSERT_TRUE(failing.done());
    // After the 2 s taken by two retries, the third failure is the one that propagates, with its
    // message "attempt -7".
    EXPECT_EQ(calls, -7);
    try {
        failing.rethrow();
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "attempt -7");
    }
}

} // namespace
