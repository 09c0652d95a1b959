/*
 * Tests the duel's messaging in NinjaMultiplayerRepositoryImpl against the live fixture's fake
 * socket server. It covers outgoing events (clamped, mapped or dropped), half-second batching,
 * relayed opponent events and gestures, and the match start handshake. Pure conversions such as
 * outgoingEvent and matchFromStart are checked directly through table-driven cases. The socket
 * tests first call connectAndConfirm, then drive the repository and read back what the server
 * received. Timing is driven by the fixture's fake clock, and waitUntil polls for messages to
 * arrive.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/core/exceptions/match_aborted_exception.h"
#include "app/core/services/match_start_gate.h"
#include "app/features/games/raduza_dired/data/ninja_multiplayer_repository_impl.h"
#include "tests/live/live_repository_fixture.h"

using namespace std::chrono_literals;

namespace {

// The local player's figures with a fixed player id and a fixed timestamp, so outgoing frames can
// be compared field by field.
MultiplayerEventFields localFigures(int score, int combo, int lives)
{
    return {.playerId = QStringLiteral("pupil-1"),
            .timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123),
            .currentScore = score,
            .currentCombo = combo,
            .currentLives = lives};
}

} // namespace

class DuelMessagingTest : public LiveRepositoryFixture<NinjaMultiplayerRepositoryImpl> {
protected:
    // Collects the data array of each "ninja:batch_events" envelope the server received, in the
    // order received.
    QList<QJsonArray> batches() const
    {
        QList<QJsonArray> out;
        for (const QJsonObject &o : server.receivedEnvelopes(QStringLiteral("ninja:batch_events")))
            out << o.value(QStringLiteral("data")).toArray();
        return out;
    }
    // The total number of events across all batches, regardless of how they were split.
    int batchedEvents() const
    {
        int n = 0;
        for (const QJsonArray &b : batches())
            n += static_cast<int>(b.size());
        return n;
    }
};

TEST_F(DuelMessagingTest, OutgoingEventsAreClampedAndPowerUpsMappedOrDropped)
{
    struct Case {
        const char *name;
        MultiplayerGameEvent event;
        // With an expected part, only the listed members are compared and others may be present.
        // With none, the event must produce no frame at all.
        std::optional<QJsonObject> expectedPart; // members checked; none: not sent
    };
    // The clamped case covers three bounds at once. A score of 1234567 becomes 999999, a combo of
    // -4 becomes 0, and 5 lives become 3.
    const std::vector<Case> cases{
        {"score, lives and combo clamped", MultiplayerWrongEvent{localFigures(1234567, -4, 5)},
         QJsonObject{{"kind", "wrong"}, {"currentScore", 999999}, {"currentCombo", 0}, {"currentLives", 3}}},
        {"hit worth 0 goes as 1", MultiplayerHitEvent{localFigures(5, 1, 3), 0},
         QJsonObject{{"kind", "hit"}, {"scoreDelta", 1}, {"currentScore", 5}}},
        {"hit keeps its points", MultiplayerHitEvent{localFigures(12, 3, 3), 12}, QJsonObject{{"scoreDelta", 12}}},
        {"double is doublePoints", MultiplayerPowerUpEvent{localFigures(0, 0, 3), QStringLiteral("double")},
         QJsonObject{{"kind", "power_up"}, {"powerUpType", "doublePoints"}}},
        {"shield is shield", MultiplayerPowerUpEvent{localFigures(0, 0, 3), QStringLiteral("shield")},
         QJsonObject{{"powerUpType", "shield"}}},
        {"freeze is not sent", MultiplayerPowerUpEvent{localFigures(0, 0, 3), QStringLiteral("freeze")}, std::nullopt},
        {"bomb is not sent", MultiplayerPowerUpEvent{localFigures(0, 0, 3), QStringLiteral("bomb")}, std::nullopt},
        {"game over", MultiplayerGameOverEvent{localFigures(7, 0, 0)},
         QJsonObject{{"kind", "game_over"}, {"matchId", "m1"}, {"playerId", "pupil-1"}, {"timestamp", 1'700'000'000'123LL}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = NinjaMultiplayerRepositoryImpl::outgoingEvent(QStringLiteral("m1"), c.event);
        // Sent and not sent must agree first. The continue then skips the member checks for
        // dropped power-ups.
        ASSERT_EQ(out.has_value(), c.expectedPart.has_value());
        if (!out)
            continue;
        for (auto it = c.expectedPart->begin(); it != c.expectedPart->end(); ++it)
            EXPECT_EQ(out->value(it.key()), it.value()) << it.key().toStdString();
        // scoreDelta appears only on hit frames, and on every one of them.
        EXPECT_EQ(out->contains("scoreDelta"), std::holds_alternative<MultiplayerHitEvent>(c.event));
    }
}

TEST_F(DuelMessagingTest, BatchesLeaveEveryHalfSecondInOrderAtMostFiftyAndAGameOverAtOnce)
{
    connectAndConfirm();
    // Taken after connecting, so any timer still running at the end beyond this count belongs to
    // batching.
    const int connectionTimers = time->activeTimers();
    for (int i = 0; i < 120; ++i)
        repository->sendGameEvent(QStringLiteral("m1"), MultiplayerHitEvent{localFigures(i, 1, 3), 1});
    // A bomb power-up is dropped when converted, so the batches below must hold only the 120 hits.
    repository->sendGameEvent(QStringLiteral("m1"), MultiplayerPowerUpEvent{localFigures(0, 0, 3), QStringLiteral("bomb")});
    // At 499 ms nothing has been sent. At 500 ms the buffer flushes, showing a half-second
    // interval.
    time->advance(499ms);
    FakeTime::flush();
    EXPECT_TRUE(batches().isEmpty());
    time->advance(1ms);
    // The 120 hits leave as three batches of at most 50, and together they account for every hit.
    ASSERT_TRUE(waitUntil([&] { return batches().size() == 3; }));
    const QList<QJsonArray> sent = batches();
    EXPECT_EQ(sent[0].size(), 50);
    EXPECT_EQ(sent[1].size(), 50);
    EXPECT_EQ(sent[2].size(), 20);
    // Batch two starts with the 51st hit, whose score is 50. The last hit, with score 119, ends
    // batch three, so order is kept across batches.
    EXPECT_EQ(sent[1].at(0).toObject().value("currentScore").toInt(), 50) << "oldest first";
    EXPECT_EQ(sent[2].at(19).toObject().value("currentScore").toInt(), 119);

    // A game over leaves at once with what was buffered before it, without the timer.
    server.clearReceived();
    repository->sendGameEvent(QStringLiteral("m1"), MultiplayerMissEvent{localFigures(3, 0, 2)});
    repository->sendGameEvent(QStringLiteral("m1"), MultiplayerGameOverEvent{localFigures(3, 0, 0)});
    // No time advance happens here, so the flush comes from the game over itself, with the earlier
    // miss in the same batch.
    ASSERT_TRUE(waitUntil([&] { return batches().size() == 1; }));
    ASSERT_EQ(batches()[0].size(), 2);
    EXPECT_EQ(batches()[0].at(1).toObject().value("kind").toString(), QStringLiteral("game_over"));

    // Dispose sends what is left and stops the timer.
    server.clearReceived();
    repository->sendGameEvent(QStringLiteral("m1"), MultiplayerWrongEvent{localFigures(1, 0, 2)});
    // Dispose sends the one buffered wrong event without a timer tick, and the active timer count
    // returns to the connection's own count.
    repository->dispose();
    ASSERT_TRUE(waitUntil([&] { return batchedEvents() == 1; }));
    EXPECT_EQ(time->activeTimers(), connectionTimers) << "the batch timer stopped";
}

TEST_F(DuelMessagingTest, RelayedEventsOfThisMatchArriveAndFramesThatDoNotReadAreErrorsBetweenThem)
{
    connectAndConfirm();
    QList<MultiplayerGameEvent> received;
    QStringList errors;
    Subscription subscription = repository->subscribeToOpponentEvents(
        QStringLiteral("m1"), [&](const MultiplayerGameEvent &e) { received << e; },
        [&](const StreamError &e) { errors << e.message; });

    // Adds matchId "m1" unless the case names its own. This lets one case stand in for another
    // match.
    auto frame = [](QJsonObject data) {
        data.insert("matchId", data.value("matchId").isUndefined() ? QJsonValue("m1") : data.value("matchId"));
        return data;
    };
    // The fractional score and timestamp check that numbers are truncated, not rounded. A score of
    // 12.7 should read as 12.
    const QJsonObject fullHit{{"kind", "hit"}, {"playerId", "p2"}, {"timestamp", 1'700'000'000'000.9},
                              {"currentScore", 12.7}, {"currentCombo", 3}, {"currentLives", 2}, {"scoreDelta", 12}};
    struct Case {
        const char *name;
        QJsonValue data;
        bool delivered;
        bool error;
    };
    // Of these eight frames, three are delivered and two are errors. The game-over frame sent
    // after them makes four deliveries.
    const std::vector<Case> cases{
        {"full hit", frame(fullHit), true, false},
        {"no kind: dropped", frame({{"playerId", "p2"}, {"currentScore", 1}}), false, false},
        {"unknown kind: dropped", frame({{"kind", "dance"}}), false, false},
        {"another match: not delivered", frame({{"kind", "miss"}, {"matchId", "m2"}}), false, false},
        {"no lives, no stamp: defaults", frame({{"kind", "miss"}, {"playerId", "p2"}}), true, false},
        {"score as text: error", frame({{"kind", "hit"}, {"currentScore", "12"}}), false, true},
        {"1e300: error", frame({{"kind", "hit"}, {"currentScore", 1e300}}), false, true},
        {"power-up as received", frame({{"kind", "power_up"}, {"powerUpType", "doublePoints"}}), true, false},
    };
    // All frames go through one subscription in order, so the later frames show that an error does
    // not end the stream.
    for (const Case &c : cases)
        server.sendEvent(QStringLiteral("ninja:opponent_event"), c.data);
    // Data that is not an object cannot name a match, so it never reaches the parser.
    server.sendEvent(QStringLiteral("ninja:opponent_event"), QJsonArray{1, 2});
    server.sendEvent(QStringLiteral("ninja:opponent_event"), frame({{"kind", "game_over"}, {"playerId", "p2"}}));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 4; })) << received.size();
    EXPECT_EQ(errors.size(), 2);

    const auto *hit = std::get_if<MultiplayerHitEvent>(&received[0]);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->fields.currentScore, 12) << "numbers are truncated";
    EXPECT_EQ(hit->scoreDelta, 12);
    EXPECT_EQ(hit->fields.timestamp.toMSecsSinceEpoch(), 1'700'000'000'000);
    const auto *miss = std::get_if<MultiplayerMissEvent>(&received[1]);
    ASSERT_TRUE(miss);
    EXPECT_EQ(miss->fields.currentLives, 3);
    // A frame without a timestamp takes the fake clock's now at arrival, and missing lives default
    // to 3.
    EXPECT_EQ(miss->fields.timestamp, time->now()) << "stamped on arrival";
    const auto *powerUp = std::get_if<MultiplayerPowerUpEvent>(&received[2]);
    ASSERT_TRUE(powerUp);
    EXPECT_EQ(powerUp->powerUpType, QStringLiteral("doublePoints"));
    // The power-up frame named no player, so its player id is empty.
    EXPECT_EQ(powerUp->fields.playerId, QString());
    EXPECT_TRUE(std::holds_alternative<MultiplayerGameOverEvent>(received[3])) << "later frames still arrive";
}

TEST_F(DuelMessagingTest, GesturesOfAnyMatchArriveWithTheirFallbacks)
{
    connectAndConfirm();
    QStringList gestures;
    Subscription subscription = repository->subscribeToOpponentGestures([&](const QString &g) { gestures << g; });
    // A gesture from another match is still delivered, because gestures are not filtered by match.
    server.sendEvent(QStringLiteral("ninja:opponent_gesture"), QJsonObject{{"matchId", "other"}, {"gesture", "🔥"}});
    // A raw frame with the gesture at the top level, outside any data object, is still read.
    server.sendText(QStringLiteral("{\"event\":\"ninja:opponent_gesture\",\"gesture\":\"😎\"}"));
    // A frame with no gesture is delivered as the default gesture, which is the third expected
    // entry.
    server.sendText(QStringLiteral("{\"event\":\"ninja:opponent_gesture\"}"));
    ASSERT_TRUE(waitUntil([&] { return gestures.size() == 3; }));
    EXPECT_EQ(gestures, (QStringList{"🔥", "😎", "😊"}));

    repository->sendGesture(QStringLiteral("m1"), QStringLiteral("😅"));
    ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("ninja:send_gesture").isEmpty(); }));
    // The outgoing gesture envelope carries exactly the match id and the gesture.
    EXPECT_EQ(server.receivedEnvelopes("ninja:send_gesture")[0].value("data").toObject(),
              (QJsonObject{{"matchId", "m1"}, {"gesture", "😅"}}));
}

TEST_F(DuelMessagingTest, HandshakeReadsTheOpponentAndSeed)
{
    struct Case {
        const char *name;
        QJsonObject payload;
        MultiplayerMatch expected;
    };
    const QString m = QStringLiteral("m1");
    // Expected values are the match id, the seed, the opponent id and the opponent name. The
    // defaults are seed 0, "unknown" and "Opponent".
    const std::vector<Case> cases{
        {"top level only", {{"opponentId", "p2"}, {"opponentName", "Zed"}, {"seed", 42}}, {m, 42, "p2", "Zed"}},
        {"nothing named", {}, {m, 0, "unknown", "Opponent"}},
        {"players name only me", {{"opponentId", "p2"}, {"opponentName", "Zed"}, {"players", QJsonArray{QJsonObject{{"id", "pupil-1"}, {"name", "Me"}}}}},
         {m, 0, "p2", "Zed"}},
        {"first other player wins", {{"opponentId", "p2"}, {"players", QJsonArray{7, QJsonObject{{"id", "pupil-1"}}, QJsonObject{{"id", "p3"}, {"name", "Ann"}}, QJsonObject{{"id", "p4"}}}}},
         {m, 0, "p3", "Ann"}},
        {"null id keeps the top level one", {{"opponentId", "p2"}, {"players", QJsonArray{QJsonObject{{"id", QJsonValue::Null}, {"name", "Bo"}}}}},
         {m, 0, "p2", "Bo"}},
        {"seed as text", {{"seed", "123"}}, {m, 123, "unknown", "Opponent"}},
        {"64-bit seed", {{"seed", 9'007'199'254'740'993LL}}, {m, 9'007'199'254'740'993LL, "unknown", "Opponent"}},
        {"seed with a fraction", {{"seed", 42.5}}, {m, 0, "unknown", "Opponent"}},
        {"seed not a number", {{"seed", "abc"}}, {m, 0, "unknown", "Opponent"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NinjaMultiplayerRepositoryImpl::matchFromStart(m, c.payload, QStringLiteral("pupil-1")), c.expected);
    }
    // A players member that is not an array throws JsonTypeException instead of falling back.
    EXPECT_THROW(NinjaMultiplayerRepositoryImpl::matchFromStart(m, {{"players", "p2"}}, QStringLiteral("pupil-1")),
                 JsonTypeException);
}

TEST_F(DuelMessagingTest, HandshakeOverTheGateYieldsTheMatchOrTheAbort)
{
    connectAndConfirm();
    // The server answers each ready acknowledgement by its match id. "m1" gets a match_found, and
    // any other id gets match_aborted.
    server.setOnEnvelope([&](const QJsonObject &envelope) {
        if (envelope.value("event").toString() != QLatin1String("match_ready_ack"))
            return;
        const QString id = envelope.value("data").toObject().value("matchId").toString();
        if (id == QLatin1String("m1"))
            server.sendEvent("ninja:match_found", QJsonObject{{"matchId", "m1"}, {"opponentId", "p2"}, {"opponentName", "Zed"},
                                                              {"players", QJsonArray{QJsonObject{{"id", "pupil-1"}}, QJsonObject{{"id", "p2"}, {"name", "Zed"}}}},
                                                              {"seed", "77"}, {"startTime", 1}});
        else
            server.sendEvent("match_aborted", QJsonObject{{"matchId", id}, {"reason", "peer_left"}});
    });
    // The seed arrives as the text "77" and is read as 77. The opponent comes from the players
    // entry that is not the local player.
    EXPECT_EQ(runTask(repository->acknowledgeMatchAndStart("m1", "pupil-1")),
              (MultiplayerMatch{"m1", 77, "p2", "Zed"}));
    try {
        // The abort must surface as MatchAbortedException carrying the server's reason. A normal
        // return reaches ADD_FAILURE.
        runTask(repository->acknowledgeMatchAndStart("m9", "pupil-1"));
        ADD_FAILURE() << "no abort";
    } catch (const MatchAbortedException &e) {
        EXPECT_EQ(e.reason(), std::optional<QString>("peer_left"));
    }
}
