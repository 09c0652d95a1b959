/*
 * Drives the maths repository against the fixture's scripted socket server and checks how race
 * frames become typed events, what is sent back, and how the resume snapshot is read. Incoming
 * frames pass through `subscribeToRaceEvents`, which filters them by match id and turns each one
 * into zero or more `SpeedRaceEvent` values or stream errors. `raceEventText` flattens those
 * events to short strings so a whole sequence can be compared at once. Outgoing calls are checked
 * from the envelopes the server records. Each `TEST_F` calls `connectAndConfirm` before it
 * subscribes or sends anything.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/core/exceptions/match_aborted_exception.h"
#include "app/core/services/live_match_events.h"
#include "app/features/games/maths_challenge/data/maths_repository_impl.h"
#include "app/features/games/maths_challenge/domain/services/race_resume_snapshot.h"
#include "tests/live/live_repository_fixture.h"

#include <QJsonArray>

using namespace std::chrono_literals;

namespace {

// Problem payload used as `nextProblem` and `currentProblem`; the checks only read its id, `s1`.
const QJsonObject kRaceProblemJson{{"id", "s1"}, {"text", "10 + 11 = ?"}, {"options", QJsonArray{"21", "20", "22", "31"}},
                               {"correctAnswer", "21"}};

// One string per event kind: seconds left, both positions, the round winner, the next problem's
// id, or the winner id. `toString("null")` prints `null` when `winnerId` is null, missing or not
// text.
QString raceEventText(const SpeedRaceEvent &event)
{
    return std::visit(
        Overloaded{[](const RoundTimerTickEvent &e) { return QStringLiteral("tick %1").arg(e.secondsLeft); },
                   [](const PlayerPositionsEvent &e) { return QStringLiteral("positions %1 %2").arg(e.p1).arg(e.p2); },
                   [](const RoundEndedEvent &e) { return QStringLiteral("round ") + e.roundWinner; },
                   [](const AnswerResultEvent &e) {
                       return QStringLiteral("answer ") + e.data.value("nextProblem").toObject().value("id").toString();
                   },
                   [](const NextRoundStartedEvent &) { return QStringLiteral("next round"); },
                   [](const MatchResultsEvent &e) {
                       return QStringLiteral("results ") + e.data.value("winnerId").toString(QStringLiteral("null"));
                   }},
        event);
}

} // namespace

// Runs the shared live-repository fixture with the maths repository, so `server`, `service`,
// `time` and the wait helpers act on it.
class RaceMessagingTest : public LiveRepositoryFixture<MathsRepositoryImpl> {};

TEST_F(RaceMessagingTest, FramesOfThisRaceBecomeEventsAndUnreadableOnesErrorsBetweenThem)
{
    connectAndConfirm();
    QStringList received;
    QStringList errors;
    Subscription subscription = repository->subscribeToRaceEvents(
        QStringLiteral("r1"), [&](const SpeedRaceEvent &e) { received << raceEventText(e); },
        [&](const StreamError &e) { errors << e.message; });

    struct Frame {
        const char *event;
        QJsonObject data;
        QStringList expected; // events; "error" for a stream error
    };
    // Tags a frame with race r1 unless it already names a match by either key, so the frames that
    // test id routing keep their own ids.
    const auto mine = [](QJsonObject data) {
        if (!data.contains("matchId") && !data.contains("duelId"))
            data.insert("matchId", "r1");
        return data;
    };
    const std::vector<Frame> frames{
        {"race:state_update", mine({}), {"tick 60"}},
        {"race:state_update", mine({{"matchTimerMs", 59001}}), {"tick 60"}},
        {"race:state_update", mine({{"matchTimerMs", 1000}}), {"tick 1"}},
        {"race:state_update", mine({{"matchTimerMs", 0}}), {"tick 0"}},
        {"race:state_update", mine({{"matchTimerMs", 1500.7}}), {"tick 2"}},
        {"race:state_update", mine({{"matchTimerMs", 30000}, {"playerPositions", QJsonObject{{"p1", 12.9}}}}),
         {"tick 30", "positions 12 0"}},
        {"race:state_update", mine({{"playerPositions", QJsonObject{{"p1", 40}, {"p2", 140}}}}),
         {"tick 60", "positions 40 140"}},
        {"race:state_update", mine({{"matchTimerMs", "5"}}), {"error"}},
        {"race:state_update", mine({{"matchTimerMs", true}}), {"error"}},
        {"race:state_update", mine({{"matchTimerMs", 1e300}}), {"error"}},
        {"race:state_update", mine({{"matchTimerMs", 1000}, {"playerPositions", QJsonObject{{"p2", "9"}}}}), {"error"}},
        {"race:state_update", mine({{"playerPositions", 5}}), {"error"}},
        {"race:round_complete", mine({{"roundWinner", QJsonValue::Null}}), {"round TIE"}},
        {"race:round_complete", mine({}), {"round TIE"}},
        {"race:round_complete", mine({{"roundWinner", "tie"}}), {"round tie"}},
        {"race:round_complete", mine({{"roundWinner", "u-7"}}), {"round u-7"}},
        {"race:round_complete", mine({{"roundWinner", 2}}), {"error"}},
        {"race:answer_result", mine({{"isCorrect", true}, {"nextProblem", kRaceProblemJson}}), {"answer s1"}},
        {"race:start_next_round", mine({}), {"next round"}},
        {"race:match_results", mine({{"winnerId", QJsonValue::Null}}), {"results null"}},
        {"race:match_results", {{"duelId", "r1"}, {"winnerId", "u-1"}}, {"results u-1"}},
        {"race:match_results", {{"matchId", "r2"}, {"duelId", "r1"}, {"winnerId", "u-2"}}, {}},
        {"race:match_results", {{"duelId", "r2"}}, {}},
        {"race:match_results", {{"winnerId", "u-3"}}, {}},
        {"race:opponent_gesture", mine({{"gesture", "wave"}}), {}},
        {"race:resume_state", mine({}), {}},
        {"ninja:match_results", mine({}), {}},
    };
    QStringList expected;
    int expectedErrors = 0;
    for (const Frame &f : frames) {
        server.sendEvent(QString::fromLatin1(f.event), f.data);
        for (const QString &e : f.expected)
            e == QLatin1String("error") ? void(++expectedErrors) : void(expected << e);
    }
    // Data that is not an object names no match, so it is not delivered.
    server.sendEvent(QStringLiteral("race:state_update"), QJsonArray{1});
    // This frame is last in `expected`, so the wait below ends only once it arrives. By then the
    // earlier frames that should be dropped have had their chance to be delivered. Its
    // `nextProblem` still yields only `next round`.
    server.sendEvent(QStringLiteral("race:start_next_round"), mine({{"nextProblem", kRaceProblemJson}}));
    expected << QStringLiteral("next round");
    ASSERT_TRUE(waitUntil([&] { return received.size() == expected.size(); })) << received.join(" | ").toStdString();
    EXPECT_EQ(received, expected);
    // Errors are only counted, because their messages are not part of the contract checked here.
    EXPECT_EQ(errors.size(), expectedErrors) << errors.join(" | ").toStdString();
}

// A gesture subscription takes no match id, so a gesture from race `other` still arrives. A raw
// frame with `gesture` at the top level and no `data` is read from there. A frame with no gesture
// at all falls back to `wave`.
TEST_F(RaceMessagingTest, GesturesOfAnyRaceArriveWithTheirFallbacks)
{
    connectAndConfirm();
    QStringList gestures;
    Subscription subscription = repository->subscribeToGestures([&](const QString &g) { gestures << g; });
    server.sendEvent(QStringLiteral("race:opponent_gesture"), QJsonObject{{"matchId", "other"}, {"gesture", "wave"}});
    server.sendText(QStringLiteral("{\"event\":\"race:opponent_gesture\",\"gesture\":\"cheer\"}"));
    server.sendText(QStringLiteral("{\"event\":\"race:opponent_gesture\"}"));
    ASSERT_TRUE(waitUntil([&] { return gestures.size() == 3; }));
    EXPECT_EQ(gestures, (QStringList{"wave", "cheer", "wave"}));
}

// Only the `race:` envelopes are kept, and only their event and data, so handshake traffic and any
// extra envelope keys do not affect the comparison. The correctness flag and submission type of
// `AttemptResult` do not appear in the payload. A timeout sends an empty `chosenAnswer`, and a
// resume without an id sends `matchId` as JSON null.
TEST_F(RaceMessagingTest, TheFourSendsAsTheServerReadsThem)
{
    connectAndConfirm();
    repository->submitRaceAnswer(QStringLiteral("r1"),
                                 AttemptResult{"s1", "21", true, 1234, 2, SubmissionType::answer});
    repository->submitRaceAnswer(QStringLiteral("r1"), AttemptResult{"s2", "", false, 30000, 0, SubmissionType::timeout});
    repository->sendGesture(QStringLiteral("r1"), QStringLiteral("wave"));
    repository->forfeitMatch(QStringLiteral("r1"));
    repository->requestResume(QStringLiteral("r1"));
    repository->requestResume(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return server.receivedEnvelopes().size() >= 6; }));
    QList<QJsonObject> sent;
    for (const QJsonObject &e : server.receivedEnvelopes())
        if (e.value("event").toString().startsWith("race:"))
            sent << QJsonObject{{"event", e.value("event")}, {"data", e.value("data")}};
    const QList<QJsonObject> expected{
        {{"event", "race:submit_race_answer"},
         {"data", QJsonObject{{"matchId", "r1"}, {"problemId", "s1"}, {"chosenAnswer", "21"}, {"timeTakenMs", 1234}, {"hintsUsed", 2}}}},
        {{"event", "race:submit_race_answer"},
         {"data", QJsonObject{{"matchId", "r1"}, {"problemId", "s2"}, {"chosenAnswer", ""}, {"timeTakenMs", 30000}, {"hintsUsed", 0}}}},
        {{"event", "race:send_gesture"}, {"data", QJsonObject{{"matchId", "r1"}, {"gesture", "wave"}}}},
        {{"event", "race:forfeit"}, {"data", QJsonObject{{"matchId", "r1"}}}},
        {{"event", "race:resume"}, {"data", QJsonObject{{"matchId", "r1"}}}},
        {{"event", "race:resume"}, {"data", QJsonObject{{"matchId", QJsonValue::Null}}}},
    };
    EXPECT_EQ(sent, expected);
}

// While the socket is down a gesture is dropped, but an answer is held and sent once the
// connection is back. Moving the fake clock forward lets that reconnection happen. The stream
// state is printed if the wait fails.
TEST_F(RaceMessagingTest, WhileDownAWaveIsLostAndAnAnswerWaitsForTheReconnection)
{
    connectAndConfirm();
    server.resetConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() != WsConnectionState::connected; }));
    repository->sendGesture(QStringLiteral("r1"), QStringLiteral("wave"));
    repository->submitRaceAnswer(QStringLiteral("r1"), AttemptResult{"s1", "21", true, 900, 0, SubmissionType::answer});
    time->advance(1250ms);
    ASSERT_TRUE(waitUntil([&] { return !server.receivedEnvelopes("race:submit_race_answer").isEmpty(); }))
        << wsConnectionStateName(service->state()).toStdString();
    EXPECT_TRUE(server.receivedEnvelopes("race:send_gesture").isEmpty());
}

// Two subscriptions on the same service, one typed and one raw, still see a burst of frames in the
// order they were sent. The 4000 ms timer reads as 4 seconds.
TEST_F(RaceMessagingTest, ARoundEndAndAResumeStateInOneBurstKeepTheirOrder)
{
    connectAndConfirm();
    QStringList timeline;
    Subscription events = repository->subscribeToRaceEvents(
        QStringLiteral("r1"), [&](const SpeedRaceEvent &e) { timeline << raceEventText(e); }, {});
    Subscription resume = LiveMatchEvents::listen(*service, {QStringLiteral("race:resume_state")}, std::nullopt,
                                                  [&](const QJsonObject &) { timeline << QStringLiteral("resume"); });
    server.sendEvent("race:round_complete", QJsonObject{{"matchId", "r1"}, {"roundWinner", "p1"}});
    server.sendEvent("race:resume_state", QJsonObject{{"matchId", "r1"}});
    server.sendEvent("race:state_update", QJsonObject{{"matchId", "r1"}, {"matchTimerMs", 4000}});
    ASSERT_TRUE(waitUntil([&] { return timeline.size() == 3; }));
    EXPECT_EQ(timeline, (QStringList{"round p1", "resume", "tick 4"}));
}

TEST_F(RaceMessagingTest, TheHandshakeYieldsTheStartDataOrTheAbort)
{
    connectAndConfirm();
    // The server answers each `match_ready_ack` itself. For r1 it sends the start frame, and its
    // data becomes the task's result. For any other id it sends `match_aborted`, whose reason must
    // reach the `MatchAbortedException` the task throws.
    server.setOnEnvelope([&](const QJsonObject &envelope) {
        if (envelope.value("event").toString() != QLatin1String("match_ready_ack"))
            return;
        const QString id = envelope.value("data").toObject().value("matchId").toString();
        if (id == QLatin1String("r1"))
            server.sendEvent("race:race_started", QJsonObject{{"matchId", "r1"}, {"myKey", "p2"}});
        else
            server.sendEvent("match_aborted", QJsonObject{{"matchId", id}, {"reason", "no_problems"}});
    });
    EXPECT_EQ(runTask(repository->acknowledgeMatchAndStart("r1")), (QJsonObject{{"matchId", "r1"}, {"myKey", "p2"}}));
    try {
        runTask(repository->acknowledgeMatchAndStart("r9"));
        // Reached only if the task returned normally instead of throwing for the aborted match.
        ADD_FAILURE() << "no abort";
    } catch (const MatchAbortedException &e) {
        EXPECT_EQ(e.reason(), std::optional<QString>("no_problems"));
    }
}

// `myKey` in the data overrides the key passed in, so here the reader takes side p2. Winner
// history maps the own key to `YOU`, `tie`, `DRAW` and `TIE` to `TIE`, and every other key,
// stranger or null to `OPPONENT`. The 12001 ms remaining rounds up to 13.
TEST(RaceResumeSnapshotTest, ReadsFromThisPlayersSide)
{
    const QJsonObject full{{"matchId", "r1"},
                           {"myKey", "p2"},
                           {"roundWinnersHistory", QJsonArray{"p2", "tie", "DRAW", "TIE", "u-9", QJsonValue::Null}},
                           {"phase", "in_round"},
                           {"currentRound", 3},
                           {"roundTimeRemainingMs", 12001},
                           {"playerPositions", QJsonObject{{"p1", 30}, {"p2", 70}}},
                           {"currentProblem", kRaceProblemJson}};
    const RaceResumeSnapshot snapshot = readRaceResumeSnapshot(full, QStringLiteral("p1"));
    EXPECT_EQ(snapshot.localKey, QStringLiteral("p2"));
    EXPECT_EQ(snapshot.roundWinners, (QStringList{"YOU", "TIE", "TIE", "OPPONENT", "OPPONENT", "OPPONENT"}));
    EXPECT_EQ(snapshot.phase, std::optional<QString>("in_round"));
    EXPECT_EQ(snapshot.currentRound, 3);
    EXPECT_EQ(snapshot.matchTimer, 13);
    // Positions are read from the local side: p2 holds 70, so the player is at 70 and p1's 30 is
    // the opponent.
    EXPECT_EQ(snapshot.playerPosition, 70);
    EXPECT_EQ(snapshot.opponentPosition, 30);
    EXPECT_EQ(snapshot.currentProblem->id, QStringLiteral("s1"));

    // Without myKey the stored key counts, else p1; absent fields stay absent and the time is 0.
    const RaceResumeSnapshot bare =
        readRaceResumeSnapshot({{"roundWinnersHistory", QJsonArray{"p2"}}, {"playerPositions", QJsonObject{{"p2", 5}}}},
                               QStringLiteral("p2"));
    EXPECT_EQ(bare.roundWinners, QStringList{"YOU"});
    EXPECT_EQ(bare.playerPosition, 5);
    EXPECT_EQ(bare.opponentPosition, std::nullopt);
    EXPECT_EQ(bare.matchTimer, 0);
    EXPECT_EQ(bare.currentRound, std::nullopt);
    EXPECT_EQ(bare.currentProblem, std::nullopt);
    // Neither a `myKey` nor a stored key is given, so the side defaults to p1 and its win reads
    // `YOU`.
    EXPECT_EQ(readRaceResumeSnapshot({{"roundWinnersHistory", QJsonArray{"p1"}}}, std::nullopt).roundWinners,
              QStringList{"YOU"});

    // Unlike the live stream, which rounded 1500.7 ms and truncated 12.9 m, the snapshot rejects
    // fractional rounds, times and positions with `FormatException`. It also rejects text in place
    // of numbers, lists or objects, a problem without an id and a numeric key.
    const std::vector<std::pair<const char *, QJsonObject>> unreadable{
        {"round 12.5", {{"currentRound", 12.5}}},
        {"time as text", {{"roundTimeRemainingMs", "4000"}}},
        {"time 1.5", {{"roundTimeRemainingMs", 1.5}}},
        {"position 3.2", {{"playerPositions", QJsonObject{{"p1", 3.2}}}}},
        {"history not a list", {{"roundWinnersHistory", "p1"}}},
        {"problem not an object", {{"currentProblem", "s1"}}},
        {"problem without id", {{"currentProblem", QJsonObject{{"text", "t"}, {"options", QJsonArray{}}}}}},
        {"myKey a number", {{"myKey", 1}}},
    };
    for (const auto &[name, data] : unreadable) {
        SCOPED_TRACE(name);
        EXPECT_THROW(readRaceResumeSnapshot(data, std::nullopt), FormatException);
    }
}
