/*
 * Exercises the development backend's online play through the fixture's learners `sam` and `kai`,
 * the scripted opponent id `bot` and the fake backend clock. The tests cover presence per pool,
 * refusals of challenge requests, how a challenge ends, readying and starting a duel on both acks,
 * aborted starts, and the scripted opponent accepting. Each test connects its learners first, then
 * drives REST calls and websocket frames and checks the events each learner recorded, read back
 * through `receives` and `dataOf`. Timed rules are checked by advancing `backendTime`;
 * `FakeTime::flush` before a negative check lets anything already due arrive, so its absence means
 * something.
 */
#include "tests/dev_backend/live_play_fixture.h"

#include "app/core/domain/multiplayer/match_seed.h"
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"

#include <QJsonArray>

#include <set>

namespace {

// Runs the request to completion and turns its HTTP failure into an ApiError, or a default
// ApiError when `fromDio` yields none; other exception types propagate. A request that succeeds
// reports a 200 "OK", so a test expecting a refusal fails on the status or code comparison instead
// of passing silently.
ApiError refusalOf(QCoro::Task<QJsonValue> task)
{
    try {
        runTask(std::move(task));
    } catch (const HttpClientException &error) {
        return ApiError::fromDio(error).value_or(ApiError{});
    }
    // Reached only when the task returned normally, so there is no error to report.
    return ApiError{200, QStringLiteral("OK"), QStringLiteral("OK"), std::nullopt};
}

} // namespace

// Empty on purpose: it only gives these tests their own suite name over the shared live-play
// setup.
class OnlinePlayTest : public LivePlayFixture {};

TEST_F(OnlinePlayTest, PresenceFollowsConnectionsWithinEachPool)
{
    // Sam connects first, so Kai's arrival below must reach Sam as a presence update.
    connect(*sam);
    // Only the scripted opponent is online besides Sam; the caller is never listed.
    EXPECT_EQ(sam->onlineIds(), QStringList{bot});

    connect(*kai);
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_presence_update")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("player_presence_update")).first(),
              (QJsonObject{{QStringLiteral("userId"), kai->id}, {QStringLiteral("status"), QStringLiteral("online")}}));
    // Sorted so the expected list does not depend on the order the two ids were built in.
    QStringList both{kai->id, bot};
    both.sort();
    EXPECT_EQ(sam->onlineIds(), both);

    // A pupil sees their school's pool (the scripted opponent only), and the personal learners never see the pupil.
    signInPupil();
    // The pupil opens its own live connection with the tokens `signInPupil` set, apart from the
    // personal learners.
    auto pupilLive = liveService(tokens);
    auto opened = pupilLive->connect();
    runTask(std::move(opened));
    // Waiting for the connected state makes the pupil count as online before the lists below are
    // read, so its absence from Sam's list shows pool separation and not a late connection.
    ASSERT_TRUE(waitUntil([&] { return pupilLive->state() == WsConnectionState::connected; }));
    QStringList pupilSees;
    for (const QJsonValue &p : get(QStringLiteral("/players/online"))[QStringLiteral("players")].toArray())
        pupilSees << p[QStringLiteral("id")].toString();
    EXPECT_EQ(pupilSees, QStringList{bot});
    EXPECT_FALSE(sam->onlineIds().contains(QStringLiteral("pupil-ada")));
    // Disconnected here so the pupil plays no part in the presence checks that follow.
    pupilLive->disconnect();

    // Every entry has the five fields, xp as the leaderboard counts it and an avatar key always.
    for (const QJsonValue &p : sam->get(QStringLiteral("/players/online"))[QStringLiteral("players")].toArray()) {
        EXPECT_TRUE(p[QStringLiteral("avatarKey")].isString()) << p[QStringLiteral("id")].toString().toStdString();
        EXPECT_TRUE(p[QStringLiteral("name")].isString());
        EXPECT_EQ(p[QStringLiteral("isOnline")], QJsonValue(true));
    }
    QJsonObject botEntry;
    for (const QJsonValue &p : sam->get(QStringLiteral("/players/online"))[QStringLiteral("players")].toArray())
        if (p[QStringLiteral("id")] == bot)
            botEntry = p.toObject();
    // An id not in the list leaves `botEntry` empty; `toInteger` then gives 0 and the check fails,
    // not the loop.
    EXPECT_EQ(botEntry.value(QStringLiteral("xp")).toInteger(), 1350);

    // Kai's last connection closes: Sam hears "offline".
    kai->ws->disconnect();
    // The count 2 waits for Sam's second presence update, since Kai's "online" was the first.
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_presence_update"), 2));
    EXPECT_EQ(sam->dataOf(QStringLiteral("player_presence_update")).last().value(QStringLiteral("status")), QStringLiteral("offline"));
    EXPECT_EQ(sam->onlineIds(), QStringList{bot});
}

TEST_F(OnlinePlayTest, RequestsAreRefusedByRule)
{
    connect(*sam);
    connect(*kai);
    // Kai is busy in a match with the scripted opponent.
    const QString toBot = challenge(*kai, bot);
    EXPECT_FALSE(toBot.isEmpty());
    // The scripted opponent accepts after two seconds, so this advance readies Kai's match and
    // makes Kai the "in a match" case below.
    backendTime->advance(std::chrono::seconds(2));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_ready")));

    QJsonObject algebra = challengeBody(bot, QStringLiteral("speed_race"));
    algebra.insert(QStringLiteral("topic"), QStringLiteral("algebra"));
    // Each row is a body Sam posts to the request endpoint, with the status and error code it must
    // be refused with; `what` labels any failing check.
    const struct {
        const char *what;
        QJsonValue body;
        int status;
        const char *code;
    } cases[] = {
        {"not an object", QJsonArray{1}, 400, "VALIDATION_FAILED"},
        {"no target", QJsonObject{{QStringLiteral("gameType"), QStringLiteral("speed_race")}}, 400, "VALIDATION_FAILED"},
        {"unknown game", challengeBody(bot, QStringLiteral("chess")), 400, "VALIDATION_FAILED"},
        {"self", challengeBody(sam->id), 400, "VALIDATION_FAILED"},
        {"outside the pool", challengeBody(QStringLiteral("pupil-ada")), 403, "CHALLENGE_NOT_ALLOWED"},
        {"unknown learner", challengeBody(QStringLiteral("nobody")), 403, "CHALLENGE_NOT_ALLOWED"},
        {"offline", challengeBody(QStringLiteral("learner-01")), 409, "USER_IS_OFFLINE"},
        {"in a match", challengeBody(kai->id), 409, "USER_IS_IN_MATCH"},
        {"algebra below challenger", algebra, 403, "ALGEBRA_NOT_AVAILABLE"},
    };
    for (const auto &c : cases) {
        // Rows run in order against one live backend; none of these refused requests may count
        // toward the rate limit checked afterwards.
        const ApiError refusal = refusalOf(sam->api->post(QStringLiteral("/challenges/request"), c.body));
        EXPECT_EQ(refusal.statusCode, c.status) << c.what;
        EXPECT_EQ(refusal.code, QString::fromLatin1(c.code)) << c.what;
        // Only the busy-target refusal is checked for details, which must name the busy learner.
        if (QByteArray(c.what) == "in a match") {
            EXPECT_EQ(refusal.details.value_or(QJsonObject()).value(QStringLiteral("targetId")), kai->id);
        }
    }
    // The backend goes on: a good request passes, the same one again within 10 s is limited, later it passes.
    const QString sent = challenge(*sam, bot);
    EXPECT_FALSE(sent.isEmpty());
    // Cancelling does not lift the limit: the identical request straight after is still refused.
    sam->post(QStringLiteral("/challenges/%1/cancel").arg(sent));
    EXPECT_EQ(refusalOf(sam->api->post(QStringLiteral("/challenges/request"), challengeBody(bot))).code,
              QStringLiteral("CHALLENGE_RATE_LIMITED"));
    // Ten seconds after the accepted request the same request passes again.
    backendTime->advance(std::chrono::seconds(10));
    EXPECT_FALSE(challenge(*sam, bot).isEmpty());
}

TEST_F(OnlinePlayTest, AChallengeIsAnsweredCancelledOrSettledByItsEnds)
{
    connect(*sam);
    connect(*kai);

    // Declined: only the target may answer, and only once.
    const QString first = challenge(*sam, *kai);
    ASSERT_TRUE(receives(*kai, QStringLiteral("incoming_challenge")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("incoming_challenge")).first(),
              (QJsonObject{{QStringLiteral("challengeId"), first}, {QStringLiteral("challengerId"), sam->id},
                           {QStringLiteral("challengerName"), QStringLiteral("Sam Demo")},
                           {QStringLiteral("gameType"), QStringLiteral("raduza_dired")}}));
    EXPECT_EQ(kai->get(QStringLiteral("/challenges/incoming"))[QStringLiteral("challenges")].toArray().size(), 1);
    const QString respond = QStringLiteral("/challenges/%1/respond").arg(first);
    // Sam is the challenger, not the target, so Sam's accept is forbidden (403).
    EXPECT_EQ(refusalOf(sam->api->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("accept")}})).statusCode, 403);
    // An action other than accept or decline is a bad request (400).
    EXPECT_EQ(refusalOf(kai->api->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("maybe")}})).statusCode, 400);
    kai->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("decline")}});
    // Once declined, the challenge cannot be answered again (409).
    EXPECT_EQ(refusalOf(kai->api->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("decline")}})).statusCode, 409);
    ASSERT_TRUE(receives(*sam, QStringLiteral("challenge_status_update")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last(),
              (QJsonObject{{QStringLiteral("status"), QStringLiteral("declined")},
                           {QStringLiteral("opponentName"), QStringLiteral("Kai Demo")}, {QStringLiteral("challengeId"), first}}));
    EXPECT_TRUE(kai->get(QStringLiteral("/challenges/incoming"))[QStringLiteral("challenges")].toArray().isEmpty());

    // Cancelled by the challenger (nobody else may): the target hears it.
    backendTime->advance(std::chrono::seconds(11));
    // The 11 s advance just before keeps this repeat challenge to Kai clear of the 10 s limit.
    const QString second = challenge(*sam, *kai);
    EXPECT_EQ(refusalOf(kai->api->post(QStringLiteral("/challenges/%1/cancel").arg(second), QJsonObject())).statusCode, 403);
    sam->post(QStringLiteral("/challenges/%1/cancel").arg(second));
    ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("cancelled"));

    // Unanswered for 300 s: "timeout" to both.
    backendTime->advance(std::chrono::seconds(11));
    // The third challenge starts its 300 s clock at this moment.
    challenge(*sam, *kai);
    backendTime->advance(std::chrono::seconds(299));
    FakeTime::flush();
    // After 299 s Sam still has only the decline: Kai heard the cancellation, Sam did not.
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).size(), 1);
    // One more second reaches 300 s exactly and times the challenge out.
    backendTime->advance(std::chrono::seconds(1));
    ASSERT_TRUE(receives(*sam, QStringLiteral("challenge_status_update"), 2));
    // Kai's second update: "cancelled" came first, now "timeout".
    ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update"), 2));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("timeout"));
    EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("timeout"));

    // The target leaves: "aborted" to the challenger. The challenger leaves: the target hears "cancelled".
    challenge(*sam, *kai);
    // Kai leaves with the fourth challenge pending; Sam's third update is "aborted".
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("challenge_status_update"), 3));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("aborted"));
    connect(*kai);
    // Kai reconnects, and the 11 s advance lets Sam challenge Kai again.
    backendTime->advance(std::chrono::seconds(11));
    challenge(*sam, *kai);
    // Five incoming challenges in all reach Kai; no event is recorded while Kai was disconnected.
    ASSERT_TRUE(receives(*kai, QStringLiteral("incoming_challenge"), 5));
    sam->ws->disconnect();
    // Kai's third update: cancelled, timeout, now cancelled again because the challenger left.
    ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update"), 3));
    EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("cancelled"));
}

TEST_F(OnlinePlayTest, AnAcceptedDuelIsReadiedAndStartedOnBothAcks)
{
    connect(*sam);
    connect(*kai);
    const QString id = challenge(*sam, *kai);
    ASSERT_TRUE(receives(*kai, QStringLiteral("incoming_challenge")));
    kai->post(QStringLiteral("/challenges/%1/respond").arg(id), QJsonObject{{QStringLiteral("action"), QStringLiteral("accept")}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_ready")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_ready")));
    // Sam is also told the challenge was accepted before the match is readied.
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("accepted"));

    const QJsonObject ready = sam->dataOf(QStringLiteral("match_ready")).first();
    // Both players get the very same ready payload, seed included.
    EXPECT_EQ(ready, kai->dataOf(QStringLiteral("match_ready")).first());
    const std::optional<qint64> seed = matchSeed(ready.value(QStringLiteral("seed")));
    ASSERT_TRUE(seed.has_value());
    // The seed is above the 32-bit range and below 2^53, the largest range of integers a JSON
    // number as a double holds exactly.
    EXPECT_GT(*seed, qint64(1) << 32);
    EXPECT_LT(*seed, qint64(1) << 53);
    EXPECT_EQ(ready.value(QStringLiteral("gameType")), QStringLiteral("raduza_dired"));
    EXPECT_EQ(ready.value(QStringLiteral("players")).toArray().size(), 2);

    const QString matchId = ready.value(QStringLiteral("matchId")).toString();
    sam->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    // After one ack the flush lets any start frame arrive; none does, because the duel waits for
    // both acks.
    FakeTime::flush();
    EXPECT_TRUE(sam->dataOf(QStringLiteral("ninja:match_found")).isEmpty());
    kai->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:match_found")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:match_found")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("opponentName")), QStringLiteral("Kai Demo"));
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("opponentName")), QStringLiteral("Sam Demo"));
    // The duel start repeats the seed from the ready event.
    EXPECT_EQ(matchSeed(kai->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("seed"))), seed);
}

TEST_F(OnlinePlayTest, AMatchThatCannotStartIsAbortedWithItsReason)
{
    connect(*sam);
    connect(*kai);
    // Readies one match between Sam and Kai: advances 11 s past the challenge limit, challenges,
    // accepts, waits for one more ready event each, and returns the new match id. EXPECT is used
    // inside because gtest's ASSERT needs a void function.
    const auto readyMatch = [&](const QString &gameType) {
        const int before = sam->dataOf(QStringLiteral("match_ready")).size();
        backendTime->advance(std::chrono::seconds(11));
        const QString id = challenge(*sam, *kai, gameType);
        kai->post(QStringLiteral("/challenges/%1/respond").arg(id), QJsonObject{{QStringLiteral("action"), QStringLiteral("accept")}});
        EXPECT_TRUE(receives(*sam, QStringLiteral("match_ready"), before + 1));
        EXPECT_TRUE(receives(*kai, QStringLiteral("match_ready"), before + 1));
        return sam->dataOf(QStringLiteral("match_ready")).last().value(QStringLiteral("matchId")).toString();
    };
    const auto lastAbort = [](Learner &learner) { return learner.dataOf(QStringLiteral("match_aborted")).last(); };

    // No game server for the race: both acks lead to "no_problems".
    QString matchId = readyMatch(QStringLiteral("speed_race"));
    // Both acks are sent; with no game server for the race, the start fails with "no_problems".
    for (Learner *l : {sam.get(), kai.get()})
        l->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_aborted")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_aborted")));
    EXPECT_EQ(lastAbort(*sam), (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("reason"), QStringLiteral("no_problems")}}));

    // One ack only: after 10 s both hear "ack_timeout".
    matchId = readyMatch(QStringLiteral("raduza_dired"));
    sam->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    // Only Sam acks; the flush makes sure that ack is handled before the clock moves.
    FakeTime::flush();
    // Ten more seconds without Kai's ack abort the match for both.
    backendTime->advance(std::chrono::seconds(10));
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_aborted"), 2));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_aborted"), 2));
    EXPECT_EQ(lastAbort(*kai).value(QStringLiteral("reason")), QStringLiteral("ack_timeout"));

    // A player gone before the start: the other hears "peer_left", and is free for a new challenge.
    matchId = readyMatch(QStringLiteral("raduza_dired"));
    // Kai leaves after the ready event but before any ack.
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_aborted"), 3));
    EXPECT_EQ(lastAbort(*sam), (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("reason"), QStringLiteral("peer_left")}}));
    // Sam is no longer held by the aborted match, so a new challenge gets an id.
    EXPECT_FALSE(challenge(*sam, bot).isEmpty());
}

TEST_F(OnlinePlayTest, TheScriptedOpponentAcceptsAfterTwoSecondsInAnyNumberOfMatches)
{
    connect(*sam);
    connect(*kai);
    // Two learners challenge the scripted opponent at once; each must get its own match.
    challenge(*sam, bot);
    challenge(*kai, bot);
    // At 1999 ms, with the flush, no ready event has arrived yet.
    backendTime->advance(std::chrono::milliseconds(1999));
    FakeTime::flush();
    EXPECT_TRUE(sam->dataOf(QStringLiteral("match_ready")).isEmpty());
    // The last millisecond reaches exactly 2 s, when both challenges are accepted.
    backendTime->advance(std::chrono::milliseconds(1));
    for (Learner *l : {sam.get(), kai.get()}) {
        ASSERT_TRUE(receives(*l, QStringLiteral("match_ready")));
        const QJsonObject ready = l->dataOf(QStringLiteral("match_ready")).first();
        l->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), ready.value(QStringLiteral("matchId"))}});
        // The opponent acknowledged at once: this learner's ack starts the duel.
        ASSERT_TRUE(receives(*l, QStringLiteral("ninja:match_found")));
        // Each duel names the scripted opponent, in every match it plays.
        EXPECT_EQ(l->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("opponentName")), ScriptedOpponent::kName);
    }
}
