/*
 * Drives MatchLife, the live-match lifecycle, against the fake WebSocket server once for each
 * game's rules, Duel and Race. The fixture builds a MatchLife whose requests send prefixed events
 * through the service and whose game callbacks read and write the fixture's live, decided and
 * flags fields. Every ending is recorded in forfeits, ended, resumedWith, unreadable or abandoned
 * for the tests to check. Tests connect and start through startMatch and inject server events with
 * fromServer, which aims at match m1 unless told otherwise. They then move the fake time to reach
 * reconnects, time-outs and gesture timers.
 */
#include "app/core/services/match_life.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/json_fields.h"
#include "tests/live/ws_service_fixture.h"
#include "tests/support/counting_play_recorder.h"

using namespace std::chrono_literals;

namespace {

// sessionUserId returns kMe, so a player_reconnecting naming kMe is about the learner and must not
// raise the opponent banner, while kThem is the opponent.
const QString kMe = QStringLiteral("pupil-1");
const QString kThem = QStringLiteral("u-2");

// One live game's rules as the game hands them over.
struct LifeCase {
    const char *name;
    MatchLife::Rules rules;
};

// Duel accepts four forfeit events, bare and prefixed, sends a resume when the opponent returns,
// and lets the newest gesture keep its full display time.
const LifeCase kDuel{"Duel",
                     {.prefix = QStringLiteral("ninja:"),
                      .logTag = QStringLiteral("NinjaGame"),
                      .opponentLogTag = QStringLiteral("NinjaMultiplayer"),
                      .opponentAwayNote = QStringLiteral("showing banner..."),
                      .opponentForfeits = {QStringLiteral("match_forfeited"), QStringLiteral("forfeit"),
                                           QStringLiteral("ninja:forfeit"), QStringLiteral("ninja:match_forfeited")},
                      .gestureClearing = MatchLife::GestureClearing::newestKeepsItsTime,
                      .resumeOnOpponentReturn = true}};
// Race accepts only the bare match_forfeited, sends no resume on the opponent's return, and clears
// each gesture after its own time, even when a newer one replaced it.
const LifeCase kRace{"Race",
                     {.prefix = QStringLiteral("race:"),
                      .logTag = QStringLiteral("RaceGame"),
                      .opponentLogTag = QStringLiteral("RaceGame"),
                      .opponentAwayNote = QStringLiteral("waiting for reconnect..."),
                      .opponentForfeits = {QStringLiteral("match_forfeited")},
                      .gestureClearing = MatchLife::GestureClearing::eachClearsAfterItsTime,
                      .resumeOnOpponentReturn = false}};

} // namespace

// A match life over the fake server for a stand-in game that sends what a game's repository sends, reads a
// snapshot {"n": integer} and records how the match ended.
class MatchLifeTest : public WsServiceFixture, public testing::WithParamInterface<LifeCase> {
protected:
    void SetUp() override
    {
        WsServiceFixture::SetUp();
        const QString prefix = rules().prefix;
        // Every request goes out with the game's prefix, so "resume" is sent as "ninja:resume" for
        // Duel and "race:resume" for Race. This is why checks count prefixed(...) names.
        auto send = [this, prefix](const char *event, QJsonObject data) { service->send(prefix + event, data); };
        life = std::make_unique<MatchLife>(
            MatchLife::Dependencies{.service = service,
                                    .timers = std::shared_ptr<TimerFactory>(time, time.get()),
                                    .clock = std::shared_ptr<AppClock>(time, time.get()),
                                    .sessionUserId = [] { return std::optional(kMe); },
                                    .recorder = recorder},
            rules(),
            MatchLife::Requests{
                .sendResume =
                    [send](const std::optional<QString> &id) {
                        // With no id the resume still goes out, with a JSON null matchId.
                        send("resume", {{"matchId", id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null)}});
                    },
                .sendForfeit = [send](const QString &id) { send("forfeit", {{"matchId", id}}); },
                .sendGesture = [send](const QString &id, const QString &g) { send("send_gesture", {{"matchId", id}, {"gesture", g}}); }},
            MatchLife::Game{
                .isLive = [this] { return live; },
                .isDecided = [this] { return decided; },
                .flags = [this] { return flags; },
                .setFlags = [this](const LiveMatchFlags &next) { flags = next; },
                .readSnapshot =
                    [this](const QJsonObject &data) -> std::function<void()> {
                        // A missing "n" reads as -1. The resume test expects a non-integer such as
                        // 12.5 to reach onUnreadableSnapshot instead of being applied.
                        const qint64 n = json_fields::integer(data, QStringLiteral("n"), -1);
                        // Reading and applying are split: the read runs first and may fail, and
                        // only the returned step changes state. It clears isReconnecting and
                        // records n, so a failed read leaves the request open.
                        return [this, n] {
                            flags.isReconnecting = false;
                            resumedWith << n;
                        };
                    },
                .onUnreadableSnapshot = [this](const std::exception_ptr &) { ++unreadable; },
                .endByForfeit =
                    [this](MatchLife::ForfeitBy by) {
                        // Setting decided before finish() lets later events for the same match see
                        // it as decided. The forfeit test expects those events to be ignored.
                        forfeits << by;
                        decided = true;
                        life->finish();
                    },
                .endWithoutResult =
                    [this](MatchStartError error) {
                        ended << error;
                        life->finish();
                    },
                .abandon = [this] { ++abandoned; }});
    }
    void TearDown() override { life.reset(); }

    const MatchLife::Rules &rules() const { return GetParam().rules; }
    QString prefixed(const char *event) const { return rules().prefix + QLatin1String(event); }
    // Events default to match m1, the id startMatch uses, so a test only names a matchId to target
    // another match.
    void fromServer(const QString &event, QJsonObject data = {})
    {
        if (!data.contains("matchId"))
            data.insert("matchId", "m1");
        server.sendEvent(event, data);
    }
    // Connected, started and following the opponent.
    void startMatch()
    {
        connectAndConfirm();
        life->begin();
        life->started(QStringLiteral("m1"));
        life->followOpponent();
    }
    void loseConnectionAndReturn()
    {
        // The count taken before the loss lets this helper be called several times in one test. It
        // waits for the reconnect flag, then advances the fake clock 1250 ms so the service
        // reconnects and the life sends a fresh resume.
        const int before = sent(prefixed("resume"));
        server.resetConnection();
        ASSERT_TRUE(waitUntil([&] { return flags.isReconnecting; }));
        time->advance(1250ms);
        ASSERT_TRUE(waitUntil([&] { return sent(prefixed("resume")) > before; }));
    }

    // Counts plays and syncs, so the tests can check that a match is recorded once however many
    // endings arrive.
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::unique_ptr<MatchLife> life;
    LiveMatchFlags flags;
    // The game's isLive answer. Once false, gestures both ways are dropped.
    bool live = true;
    bool decided = false;
    QList<MatchLife::ForfeitBy> forfeits;
    QList<MatchStartError> ended;
    QList<qint64> resumedWith;
    int unreadable = 0;
    int abandoned = 0;
};

TEST_P(MatchLifeTest, ForfeitsBothWaysEndTheMatchOnceAndRecordTheDayOnce)
{
    startMatch();
    // last() is "ninja:match_forfeited" for Duel and "match_forfeited" for Race. The first send
    // names another match and must be ignored.
    fromServer(rules().opponentForfeits.last(), {{"matchId", "other"}});
    drain();
    EXPECT_TRUE(forfeits.isEmpty()) << "another match's forfeit";
    fromServer(rules().opponentForfeits.last());
    ASSERT_TRUE(waitUntil([&] { return !forfeits.isEmpty(); }));
    EXPECT_EQ(forfeits, QList{MatchLife::ForfeitBy::opponent});
    EXPECT_TRUE(flags.opponentForfeited);
    EXPECT_FALSE(life->forfeit()) << "nothing to forfeit after the opponent did";
    // After the opponent's forfeit decided the match, a later abort and a second forfeit event
    // must change nothing: no result, no own forfeit sent, and still one play and one sync.
    fromServer("match_aborted", {{"reason", "server_error"}});
    fromServer(rules().opponentForfeits.first());
    drain();
    EXPECT_EQ(sent(prefixed("forfeit")), 0);
    EXPECT_TRUE(ended.isEmpty()) << "a decided match is not aborted";
    EXPECT_EQ(forfeits.size(), 1);
    EXPECT_EQ(recorder->plays, 1);
    EXPECT_EQ(recorder->syncs, 1);

    // The learner's own forfeit in the next match: sent once, then nothing more counts.
    decided = false;
    // Flags are reset because the previous match left opponentForfeited set, which would hide
    // whether the new forfeit sets playerForfeited.
    flags = {};
    life->begin();
    life->started(QStringLiteral("m2"));
    EXPECT_TRUE(life->forfeit());
    EXPECT_FALSE(life->forfeit());
    EXPECT_TRUE(flags.playerForfeited);
    drain();
    EXPECT_EQ(lastSent(prefixed("forfeit")), (QJsonObject{{"matchId", "m2"}}));
    EXPECT_EQ(sent(prefixed("forfeit")), 1);
    EXPECT_EQ(recorder->plays, 2);
    life->leave();
    // decided is reset so the false below comes from leave() forgetting m2, not from the match
    // being decided.
    decided = false;
    EXPECT_FALSE(life->forfeit()) << "a match left is forgotten";
}

TEST_P(MatchLifeTest, AnAbortOfThisMatchEndsItWithoutAResult)
{
    startMatch();
    // Set by hand to show that an abort of this match also clears the reconnecting flag. The abort
    // for "other" before it must not end anything.
    flags.isReconnecting = true;
    fromServer("match_aborted", {{"matchId", "other"}, {"reason", "server_error"}});
    fromServer("match_aborted", {{"reason", "server_restart"}});
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended, QList<MatchStartError>{MatchStartError::serverRestart});
    EXPECT_FALSE(flags.isReconnecting);
    EXPECT_EQ(recorder->plays, 1);
}

// A loss after begin() but before started() abandons the search: it calls abandon once, sets
// connectionLostError rather than isReconnecting, and sends no resume after the service
// reconnects.
TEST_P(MatchLifeTest, ALossBeforeTheStartAbandonsTheMatch)
{
    connectAndConfirm();
    life->begin();
    server.resetConnection();
    ASSERT_TRUE(waitUntil([&] { return flags.connectionLostError; }));
    EXPECT_EQ(abandoned, 1);
    EXPECT_FALSE(flags.isReconnecting);
    EXPECT_TRUE(LogCapture::contains(rules().logTag + ": Disconnected during search. Aborting."));
    time->advance(1250ms);
    ASSERT_TRUE(waitUntil([&] { return service->state() == WsConnectionState::connected; }));
    drain();
    EXPECT_EQ(sent(prefixed("resume")), 0);
}

TEST_P(MatchLifeTest, ResumeAnswersCountOnlyForAnOpenRequestOfThisUndecidedMatch)
{
    startMatch();
    // With no resume request open, both a resume_state and a resume_failed are ignored.
    // resume_failed is sent without a matchId through sendEvent.
    fromServer(prefixed("resume_state"), {{"n", 1}});
    server.sendEvent(prefixed("resume_failed"), QJsonObject{{"reason", "session_expired"}});
    drain();
    EXPECT_TRUE(resumedWith.isEmpty()) << "no request open";
    EXPECT_TRUE(forfeits.isEmpty());

    loseConnectionAndReturn();
    EXPECT_EQ(lastSent(prefixed("resume")), (QJsonObject{{"matchId", "m1"}}));
    fromServer(prefixed("resume_state"), {{"matchId", "other"}, {"n", 2}});
    // The snapshot for "other" is dropped, and the 12.5 snapshot counts as unreadable but keeps
    // the request open. Only the next readable answer, 3, is applied.
    fromServer(prefixed("resume_state"), {{"n", 12.5}});
    ASSERT_TRUE(waitUntil([&] { return unreadable == 1; }));
    EXPECT_TRUE(flags.isReconnecting) << "a snapshot that does not read leaves the request open";
    fromServer(prefixed("resume_state"), {{"n", 3}});
    ASSERT_TRUE(waitUntil([&] { return !resumedWith.isEmpty(); }));
    EXPECT_EQ(resumedWith, QList<qint64>{3});
    // One request takes one answer. A later state with 4, or a failure, arrives late and neither
    // applies nor forfeits.
    fromServer(prefixed("resume_state"), {{"n", 4}});
    server.sendEvent(prefixed("resume_failed"), QJsonObject{{"reason", "peer_left"}});
    drain();
    EXPECT_EQ(resumedWith, QList<qint64>{3}) << "a second answer to one request is late";
    EXPECT_TRUE(forfeits.isEmpty());

    // Decided while reconnecting: the answer neither reopens nor loses it.
    loseConnectionAndReturn();
    // decided is set after the resume was sent, so both answers arrive for a decided match and
    // must neither apply a snapshot nor force a forfeit.
    decided = true;
    fromServer(prefixed("resume_state"), {{"n", 5}});
    server.sendEvent(prefixed("resume_failed"), QJsonObject{{"reason", "session_expired"}});
    drain();
    EXPECT_EQ(resumedWith, QList<qint64>{3});
    EXPECT_TRUE(forfeits.isEmpty());
}

TEST_P(MatchLifeTest, ARefusedResumeEndsByItsReason)
{
    struct Refusal {
        QJsonObject data;
        std::optional<MatchStartError> error;
    };
    // server_restart and no_problems end without a result, even when the refusal names match "x".
    // peer_left or no reason at all become the learner's forfeit by expiredResume, with
    // playerForfeited set.
    const QList<Refusal> refusals{{{{"reason", "server_restart"}}, MatchStartError::serverRestart},
                                  {{{"matchId", "x"}, {"reason", "no_problems"}}, MatchStartError::noProblems},
                                  {{{"reason", "peer_left"}}, std::nullopt},
                                  {{}, std::nullopt}};
    connectAndConfirm();
    // Each round resets flags, decided and outcomes, then begins and starts m1 again on the same
    // connection, so one failed round leaves nothing for the next.
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(QJsonDocument(refusal.data).toJson().toStdString());
        decided = false;
        flags = {};
        forfeits.clear();
        ended.clear();
        life->begin();
        life->started(QStringLiteral("m1"));
        loseConnectionAndReturn();
        server.sendEvent(prefixed("resume_failed"), refusal.data);
        ASSERT_TRUE(waitUntil([&] { return !flags.isReconnecting; }));
        EXPECT_EQ(ended.isEmpty() ? std::nullopt : std::optional(ended.first()), refusal.error);
        EXPECT_EQ(flags.playerForfeited, !refusal.error);
        EXPECT_EQ(forfeits, refusal.error ? QList<MatchLife::ForfeitBy>{} : QList{MatchLife::ForfeitBy::expiredResume});
    }
    // The expected log line is "session expired" although the refusals gave peer_left and no
    // reason.
    EXPECT_TRUE(LogCapture::contains(rules().logTag + ": Resume failed (session expired). Forcing defeat."));
    // Every refusal ends its own match, so plays equals the number of rounds, four.
    EXPECT_EQ(recorder->plays, static_cast<int>(refusals.size()));
}

TEST_P(MatchLifeTest, TheOpponentsConnectionRaisesTheBannerAndItsReturnAsksByTheGamesRule)
{
    startMatch();
    // The learner's own reconnect and another match's reconnect are ignored. A player_reconnected
    // with no banner up changes nothing and sends no resume.
    fromServer("player_reconnecting", {{"playerId", kMe}});
    fromServer("player_reconnecting", {{"playerId", kThem}, {"matchId", "other"}});
    fromServer("player_reconnected", {{"playerId", kThem}});
    drain();
    EXPECT_FALSE(flags.isOpponentReconnecting);
    EXPECT_EQ(sent(prefixed("resume")), 0) << "a redundant return asks nothing";
    fromServer("player_reconnecting", {{"playerId", kThem}});
    ASSERT_TRUE(waitUntil([&] { return flags.isOpponentReconnecting; }));
    EXPECT_TRUE(LogCapture::contains(rules().opponentLogTag + ": Opponent disconnected, " + rules().opponentAwayNote));
    fromServer("player_reconnected", {{"playerId", kThem}});
    ASSERT_TRUE(waitUntil([&] { return !flags.isOpponentReconnecting; }));
    EXPECT_TRUE(LogCapture::contains(rules().opponentLogTag + ": Opponent successfully reconnected!"));
    drain();
    // Only a game with resumeOnOpponentReturn, Duel, asks for a resume for m1 when the opponent
    // returns; Race sends none.
    EXPECT_EQ(sent(prefixed("resume")), rules().resumeOnOpponentReturn ? 1 : 0);
    if (rules().resumeOnOpponentReturn) {
        EXPECT_EQ(lastSent(prefixed("resume")), (QJsonObject{{"matchId", "m1"}}));
    }
}

TEST_P(MatchLifeTest, GesturesAreSpacedAndClearByTheGamesRule)
{
    // Dropped because no match has started, so only two gestures are sent in all.
    life->sendGesture("👋"); // no match yet
    startMatch();
    life->sendGesture("😎");
    // The wall clock moves back an hour, yet spacing still follows the fake elapsed time. At 2.9 s
    // 🔥 is refused and 😎 still shows, and at 3.0 s 😎 clears and 😅 is accepted.
    time->setWallClock(time->now().addSecs(-3600));
    time->advance(2900ms);
    life->sendGesture("🔥");
    EXPECT_EQ(flags.playerGesture, QStringLiteral("😎"));
    time->advance(100ms);
    EXPECT_FALSE(flags.playerGesture);
    life->sendGesture("😅"); // 3.0 s after the first
    EXPECT_EQ(flags.playerGesture, QStringLiteral("😅"));
    drain();
    EXPECT_EQ(sent(prefixed("send_gesture")), 2);
    EXPECT_EQ(lastSent(prefixed("send_gesture")), (QJsonObject{{"matchId", "m1"}, {"gesture", "😅"}}));

    // The opponent's 😎 shows at 0 s and 🔥 at 1 s. At 3 s Race has already cleared on 😎's timer,
    // while Duel keeps 🔥 until 4 s. By 4 s both are clear.
    life->showOpponentGesture("😎");
    time->advance(1s);
    life->showOpponentGesture("🔥");
    EXPECT_EQ(flags.opponentGesture, QStringLiteral("🔥"));
    time->advance(2s);
    const bool newestKeeps = rules().gestureClearing == MatchLife::GestureClearing::newestKeepsItsTime;
    EXPECT_EQ(flags.opponentGesture.has_value(), newestKeeps) << "3 s after the first";
    time->advance(1s);
    EXPECT_FALSE(flags.opponentGesture);

    live = false;
    life->showOpponentGesture("😎");
    life->sendGesture("😎");
    EXPECT_FALSE(flags.opponentGesture) << "nothing once the game went";
    EXPECT_FALSE(flags.playerGesture);
}

TEST_P(MatchLifeTest, StoppedItHearsNothingMore)
{
    startMatch();
    int gameEvents = 0;
    // hold ties the game's own listener to the life, so stop() must end it along with the life's
    // subscriptions.
    life->hold(service->events().listen([&](const QJsonObject &) { ++gameEvents; }));
    life->stop();
    // After stop(), a forfeit, an abort, the opponent's reconnect and a dropped connection must
    // leave the flags at their defaults and record no ending.
    fromServer(rules().opponentForfeits.first());
    fromServer("match_aborted", {{"reason", "server_error"}});
    fromServer("player_reconnecting", {{"playerId", kThem}});
    server.resetConnection();
    ASSERT_TRUE(waitUntil([&] { return service->state() != WsConnectionState::connected; }));
    drain();
    EXPECT_EQ(flags, LiveMatchFlags{});
    EXPECT_TRUE(forfeits.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(gameEvents, 0) << "a game's own subscription in the scope goes with it";
}

// Each instance is named after its rules, so failures read as .../Duel or .../Race.
INSTANTIATE_TEST_SUITE_P(Games, MatchLifeTest, testing::Values(kDuel, kRace),
                         [](const auto &info) { return std::string(info.param.name); });
