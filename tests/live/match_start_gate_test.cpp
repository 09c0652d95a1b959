/*
 * Tests MatchStartGate. ready(matchId) sends one match_ready_ack and yields a future of the start
 * envelope. started(matchId) awaits the start data, then drops the match, and holds() shows
 * whether the gate still keeps it. The start helper runs started() in a guarded coroutine and
 * writes its result or exception into a shared StartOutcome. acks counts the acks the fake server
 * received for one match. Tests steer the gate with server events and fake time: 15 s without a
 * start gives a time-out, and an abort, forget() or destroying the gate fails the waiters.
 */
#include "app/core/utils/guarded_zone.h"
#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/core/exceptions/match_aborted_exception.h"
#include "app/core/exceptions/match_start_timeout_exception.h"
#include "app/core/services/match_start_gate.h"
#include "tests/live/ws_service_fixture.h"

#include <qcoro/qcorofuture.h>

using namespace std::chrono_literals;

namespace {
// The outcome of a started() call that runs in the background.
struct StartOutcome {
    // done is set after either data or error was stored, so tests wait on it and then read one of
    // the two.
    bool done = false;
    QJsonObject data;
    std::exception_ptr error;
};

// Builds the full envelope {event, data}, with matchId inside data. ready()'s futures are compared
// against this whole envelope, while started() yields only the data object.
QJsonObject startEvent(const QString &event, const QString &matchId, QJsonObject data = {})
{
    data.insert(QStringLiteral("matchId"), matchId);
    return QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}};
}
} // namespace

class MatchStartGateTest : public WsServiceFixture {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        gate = std::make_unique<MatchStartGate>(service, std::shared_ptr<TimerFactory>(time, time.get()));
    }
    void TearDown() override { gate.reset(); }

    std::shared_ptr<StartOutcome> start(const QString &matchId)
    {
        auto outcome = std::make_shared<StartOutcome>();
        // The outcome is shared so it outlives the coroutine. The exception is captured and not
        // thrown, so a failed start is checked by the test instead of escaping the task.
        spawnGuarded([this, outcome, matchId]() -> QCoro::Task<void> {
            try {
                outcome->data = co_await gate->started(matchId);
            } catch (...) {
                outcome->error = std::current_exception();
            }
            outcome->done = true;
        });
        return outcome;
    }

    int acks(const QString &matchId) const
    {
        int n = 0;
        // Only acks whose data.matchId equals the asked id count, so acks for other matches never
        // inflate the number.
        for (const QJsonObject &o : server.receivedEnvelopes(QStringLiteral("match_ready_ack")))
            n += o.value(QStringLiteral("data")).toObject().value(QStringLiteral("matchId")).toString() == matchId ? 1 : 0;
        return n;
    }

    std::unique_ptr<MatchStartGate> gate;
};

TEST_F(MatchStartGateTest, ConcurrentCallersShareOneHandshakeAndOneAck)
{
    connectAndConfirm();
    QFuture<QJsonObject> first = gate->ready(QStringLiteral("m1"));
    QFuture<QJsonObject> second = gate->ready(QStringLiteral("m1"));
    auto outcome = start(QStringLiteral("m1"));
    ASSERT_TRUE(waitUntil([&] { return acks(QStringLiteral("m1")) == 1; }));

    // None of these may satisfy m1: one names another match, one has no data, one has array data,
    // and one is not a start event.
    server.sendText(QStringLiteral("{\"event\":\"ninja:match_found\",\"data\":{\"matchId\":\"other\",\"seed\":1}}"));
    server.sendText(QStringLiteral("{\"event\":\"ninja:match_found\"}"));
    server.sendText(QStringLiteral("{\"event\":\"ninja:match_found\",\"data\":[\"m1\"]}"));
    server.sendText(QStringLiteral("{\"event\":\"ninja:score\",\"data\":{\"matchId\":\"m1\"}}"));
    const QJsonObject started = startEvent(QStringLiteral("ninja:match_found"), QStringLiteral("m1"), {{QStringLiteral("seed"), 42}});
    // The same event and data from the built envelope are sent, so first and second must equal it
    // exactly.
    server.sendEvent(started.value(QStringLiteral("event")).toString(), started.value(QStringLiteral("data")));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));

    ASSERT_FALSE(outcome->error) << exceptionText(outcome->error).toStdString();
    EXPECT_EQ(outcome->data.value(QStringLiteral("seed")).toInt(), 42) << "the other match's event was not taken";
    EXPECT_EQ(first.result(), started);
    EXPECT_EQ(second.result(), started);
    EXPECT_EQ(acks(QStringLiteral("m1")), 1);
    EXPECT_FALSE(gate->holds(QStringLiteral("m1"))) << "started() forgets the match";
}

TEST_F(MatchStartGateTest, AStartThatReadyReceivedIsKeptForALaterStarted)
{
    connectAndConfirm();
    // The server answers the ack at once, so the start event can arrive immediately after the ack.
    // The future must still finish, meaning the gate already listens when it sends.
    server.setOnEnvelope([&](const QJsonObject &envelope) {
        if (envelope.value(QStringLiteral("event")).toString() == QLatin1String("match_ready_ack"))
            server.sendEvent(QStringLiteral("race:race_started"),
                             QJsonObject{{QStringLiteral("matchId"), QStringLiteral("r7")}, {QStringLiteral("seed"), 7}});
    });
    QFuture<QJsonObject> lobby = gate->ready(QStringLiteral("r7"));
    ASSERT_TRUE(waitUntil([&] { return lobby.isFinished(); })) << "a reply right after the ack is not missed";

    // 20 s is past the 15 s start time-out, yet a start already received stays held for a later
    // started().
    time->advance(20s);
    EXPECT_TRUE(gate->holds(QStringLiteral("r7")));
    auto outcome = start(QStringLiteral("r7"));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ(outcome->data.value(QStringLiteral("seed")).toInt(), 7);
    // started() reuses the held start, so no second ack is sent.
    EXPECT_EQ(acks(QStringLiteral("r7")), 1);
}

TEST_F(MatchStartGateTest, AnAbortFailsWithItsReasonAndALaterHandshakeStartsAfresh)
{
    connectAndConfirm();
    auto outcome = start(QStringLiteral("m2"));
    ASSERT_TRUE(waitUntil([&] { return acks(QStringLiteral("m2")) == 1; }));
    server.sendEvent(QStringLiteral("match_aborted"),
                     QJsonObject{{QStringLiteral("matchId"), QStringLiteral("m2")}, {QStringLiteral("reason"), QStringLiteral("peer_left")}});
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->error);
    try {
        std::rethrow_exception(outcome->error);
    } catch (const MatchAbortedException &e) {
        EXPECT_EQ(e.reason(), std::optional<QString>(QStringLiteral("peer_left")));
    } catch (...) {
        ADD_FAILURE() << "not an abort: " << exceptionText(std::current_exception()).toStdString();
    }
    EXPECT_EQ(MatchStartError::fromStartFailure(outcome->error, service->state()), MatchStartError::opponentLeft);
    EXPECT_FALSE(gate->holds(QStringLiteral("m2")));

    (void)gate->ready(QStringLiteral("m2"));
    ASSERT_TRUE(waitUntil([&] { return acks(QStringLiteral("m2")) == 2; }));
}

TEST_F(MatchStartGateTest, WithoutAStartEventItTimesOutAfterFifteenSeconds)
{
    connectAndConfirm();
    auto outcome = start(QStringLiteral("m3"));
    // The time-out fires at exactly 15 s: not at 14 999 ms, but after 1 ms more.
    time->advance(14999ms);
    EXPECT_FALSE(outcome->done);
    time->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->error);
    EXPECT_THROW(std::rethrow_exception(outcome->error), MatchStartTimeoutException);
    EXPECT_FALSE(gate->holds(QStringLiteral("m3")));
    EXPECT_EQ(MatchStartError::fromStartFailure(outcome->error, service->state()), MatchStartError::opponentDidNotJoin);
}

TEST_F(MatchStartGateTest, OfflineTheAckIsQueuedAndATimeOutMapsToOffline)
{
    // Never connected: the ack waits in the offline queue.
    auto outcome = start(QStringLiteral("m4"));
    // Never connected, so the ack waits in the service's offline queue, and the time-out under a
    // not-connected state maps to offline.
    EXPECT_EQ(service->queuedEventCount(), 1);
    time->advance(15s);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_EQ(MatchStartError::fromStartFailure(outcome->error, service->state()), MatchStartError::offline);
}

TEST_F(MatchStartGateTest, AStartEventBeforeReadyIsNotSeenAndForgetFailsWaiters)
{
    connectAndConfirm();
    server.sendEvent(QStringLiteral("race:race_started"), QJsonObject{{QStringLiteral("matchId"), QStringLiteral("m5")}});
    // Waits until the fixture's event list holds two entries, so the start event surely arrived
    // before started() is called.
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    auto outcome = start(QStringLiteral("m5"));
    // Pending work is run first, so done staying false shows a start event from before ready() is
    // not kept.
    FakeTime::flush();
    EXPECT_FALSE(outcome->done);

    gate->forget(QStringLiteral("m5"));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->error);
    EXPECT_FALSE(gate->holds(QStringLiteral("m5")));

    // A waiter outlives the gate without hanging or crashing.
    auto orphan = start(QStringLiteral("m6"));
    // Destroying the gate must finish the waiting started() with an error instead of leaving it
    // pending.
    gate.reset();
    ASSERT_TRUE(waitUntil([&] { return orphan->done; }));
    EXPECT_TRUE(orphan->error);
}
