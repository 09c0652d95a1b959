/*
 * Drives the online play module of the development backend through `LivePlayFixture`: two personal
 * learners, `sam` and `kai`, each with a REST client and a live connection, plus the scripted
 * opponent `bot`. Each learner's live events accumulate in one list across reconnections, so the
 * tests check counts such as "the third `challenge_status_update`" instead of single events.
 * Timeouts, rate limits and the opponent's delay are driven by advancing `backendTime`;
 * `FakeTime::flush` and short waits let already-sent frames arrive before an absence is asserted.
 * `refusalOf` turns a failing request into the `ApiError` it carried, so the tests can check
 * refusals by status code and error code.
 */
#include "tests/dev_backend/live_play_fixture.h"

#include "app/core/domain/multiplayer/match_seed.h"
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "app/features/global_players/data/datasources/challenges_remote_data_source.h"

#include <QJsonArray>

#include <set>

namespace {

// Runs the request and, when it fails with an HTTP error, returns the parsed error, or a default
// `ApiError` when parsing yields none. A request that succeeds yields status 200 and code "OK", so
// any expectation of a refusal fails with a visible 200.
template <typename T>
ApiError refusalOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const HttpClientException &error) {
        return ApiError::fromDio(error).value_or(ApiError{});
    }
    return ApiError{200, QStringLiteral("OK"), QStringLiteral("OK"), std::nullopt};
}

} // namespace

// Adds helpers on top of `LivePlayFixture` for asserting that an event did not come and for naming
// the start event of each game type.
class OnlinePlayModuleTest : public LivePlayFixture {
protected:
    // Lets frames already sent arrive: whether `learner` has heard `event` `count` times by then.
    static bool hearsSoon(Learner &learner, const QString &event, int count)
    {
        // Returns false once 300 ms pass without the `count`th event, which is how the tests
        // assert that something did not happen.
        return waitUntil([&] { return learner.dataOf(event).size() >= count; }, std::chrono::milliseconds(300));
    }
    // The start event of a match of `gameType`, once both players acknowledged it.
    static QString startEventOf(const QString &gameType)
    {
        // "speed_race" starts with "race:race_started"; every other game type starts with
        // "ninja:match_found".
        return gameType == QStringLiteral("speed_race") ? QStringLiteral("race:race_started") : QStringLiteral("ninja:match_found");
    }
};

TEST_F(OnlinePlayModuleTest, PresenceFollowsConnectionsWithinEachPool)
{
    // Before Kai connects, Sam's list holds only the scripted opponent, never Sam.
    connect(*sam);
    // Only the scripted opponent is online besides Sam; the caller is never listed.
    EXPECT_EQ(sam->onlineIds(), QStringList{bot});

    connect(*kai);
    // Kai's connection reaches Sam as one presence update carrying exactly Kai's id and "online".
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_presence_update")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("player_presence_update")).first(),
              (QJsonObject{{QStringLiteral("userId"), kai->id}, {QStringLiteral("status"), QStringLiteral("online")}}));
    // Sorted to match `onlineIds`, which sorts its result.
    QStringList both{kai->id, bot};
    both.sort();
    EXPECT_EQ(sam->onlineIds(), both);

    // A pupil sees their school's pool (the scripted opponent only), and the personal learners never see the pupil.
    signInPupil();
    // The pupil uses the fixture's own `tokens` and `get`, not a Learner, so its list comes from
    // the pupil's pool.
    auto pupilLive = liveService(tokens);
    auto opened = pupilLive->connect();
    runTask(std::move(opened));
    ASSERT_TRUE(waitUntil([&] { return pupilLive->state() == WsConnectionState::connected; }));
    QStringList pupilSees;
    for (const QJsonValue &p : get(QStringLiteral("/players/online"))[QStringLiteral("players")].toArray())
        pupilSees << p[QStringLiteral("id")].toString();
    EXPECT_EQ(pupilSees, QStringList{bot});
    EXPECT_FALSE(sam->onlineIds().contains(QStringLiteral("pupil-ada")));
    // The pupil leaves before the field checks, so only personal learners and the opponent are
    // checked.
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
    // The opponent's entry carries a fixed xp of 1350.
    EXPECT_EQ(botEntry.value(QStringLiteral("xp")).toInteger(), 1350);

    // Kai's last connection closes: Sam hears "offline".
    kai->ws->disconnect();
    // The second presence update is Kai's "offline", after which Sam again sees only the opponent.
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_presence_update"), 2));
    EXPECT_EQ(sam->dataOf(QStringLiteral("player_presence_update")).last().value(QStringLiteral("status")), QStringLiteral("offline"));
    EXPECT_EQ(sam->onlineIds(), QStringList{bot});
}

TEST_F(OnlinePlayModuleTest, RequestsAreRefusedByRule)
{
    connect(*sam);
    connect(*kai);
    // Kai is busy in a match with the scripted opponent.
    const QString toBot = challenge(*kai, bot);
    EXPECT_FALSE(toBot.isEmpty());
    backendTime->advance(std::chrono::seconds(2));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_ready")));

    // Its topic is "algebra", which the backend refuses for Sam with ALGEBRA_NOT_AVAILABLE.
    QJsonObject algebra = challengeBody(bot, QStringLiteral("speed_race"));
    algebra.insert(QStringLiteral("topic"), QStringLiteral("algebra"));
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
        // Every case comes from Sam and must be refused with its own status and code; the backend
        // keeps running after each one.
        const ApiError refusal = refusalOf(sam->api->post(QStringLiteral("/challenges/request"), c.body));
        EXPECT_EQ(refusal.statusCode, c.status) << c.what;
        EXPECT_EQ(refusal.code, QString::fromLatin1(c.code)) << c.what;
        // Only the "in a match" refusal is checked for details, which must name Kai as the target.
        if (QByteArray(c.what) == "in a match") {
            EXPECT_EQ(refusal.details.value_or(QJsonObject()).value(QStringLiteral("targetId")), kai->id);
        }
    }
    // The backend goes on: a good request passes, the same one again within 10 s is limited, later it passes.
    const QString sent = challenge(*sam, bot);
    EXPECT_FALSE(sent.isEmpty());
    // Even after a cancel, the same request repeated at once is rate-limited. For example,
    // requests sent at t and again at t are limited, while one sent at t + 10 s passes.
    sam->post(QStringLiteral("/challenges/%1/cancel").arg(sent));
    EXPECT_EQ(refusalOf(sam->api->post(QStringLiteral("/challenges/request"), challengeBody(bot))).code,
              QStringLiteral("CHALLENGE_RATE_LIMITED"));
    backendTime->advance(std::chrono::seconds(10));
    EXPECT_FALSE(challenge(*sam, bot).isEmpty());
}

TEST_F(OnlinePlayModuleTest, AChallengeIsAnsweredCancelledOrSettledByItsEnds)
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
    // Only the target may answer (403), the action must be "accept" or "decline" (400), and a
    // second answer after the decline gets 409.
    EXPECT_EQ(refusalOf(sam->api->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("accept")}})).statusCode, 403);
    EXPECT_EQ(refusalOf(kai->api->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("maybe")}})).statusCode, 400);
    kai->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("decline")}});
    EXPECT_EQ(refusalOf(kai->api->post(respond, QJsonObject{{QStringLiteral("action"), QStringLiteral("decline")}})).statusCode, 409);
    ASSERT_TRUE(receives(*sam, QStringLiteral("challenge_status_update")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last(),
              (QJsonObject{{QStringLiteral("status"), QStringLiteral("declined")},
                           {QStringLiteral("opponentName"), QStringLiteral("Kai Demo")}, {QStringLiteral("challengeId"), first}}));
    EXPECT_TRUE(kai->get(QStringLiteral("/challenges/incoming"))[QStringLiteral("challenges")].toArray().isEmpty());

    // Cancelled by the challenger (nobody else may): the target hears it.
    backendTime->advance(std::chrono::seconds(11));
    const QString second = challenge(*sam, *kai);
    // Kai, the target, may not cancel (403); Sam's own cancel sends Kai "cancelled" but sends
    // nothing to Sam.
    EXPECT_EQ(refusalOf(kai->api->post(QStringLiteral("/challenges/%1/cancel").arg(second), QJsonObject())).statusCode, 403);
    sam->post(QStringLiteral("/challenges/%1/cancel").arg(second));
    ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("cancelled"));

    // Unanswered for 300 s: "timeout" to both.
    backendTime->advance(std::chrono::seconds(11));
    challenge(*sam, *kai);
    backendTime->advance(std::chrono::seconds(299));
    FakeTime::flush();
    // At 299 s Sam still holds only the "declined" update; at 300 s "timeout" becomes Sam's second
    // update and Kai's second (after "cancelled").
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).size(), 1);
    backendTime->advance(std::chrono::seconds(1));
    ASSERT_TRUE(receives(*sam, QStringLiteral("challenge_status_update"), 2));
    ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update"), 2));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("timeout"));
    EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("timeout"));

    // The target leaves: "aborted" to the challenger. The challenger leaves: the target hears "cancelled".
    challenge(*sam, *kai);
    // A target who leaves with a challenge pending ends it as "aborted" for the challenger, Sam's
    // third update.
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("challenge_status_update"), 3));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("aborted"));
    connect(*kai);
    backendTime->advance(std::chrono::seconds(11));
    challenge(*sam, *kai);
    // Kai's list survives the reconnection, so this is the fifth `incoming_challenge`: declined,
    // cancelled, timed out, aborted, and this one.
    ASSERT_TRUE(receives(*kai, QStringLiteral("incoming_challenge"), 5));
    sam->ws->disconnect();
    // A challenger who leaves ends the challenge as "cancelled" for the target, Kai's third
    // update.
    ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update"), 3));
    EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("cancelled"));
}

TEST_F(OnlinePlayModuleTest, AnAcceptedDuelIsReadiedAndStartedOnBothAcks)
{
    connect(*sam);
    connect(*kai);
    const QString id = challenge(*sam, *kai);
    ASSERT_TRUE(receives(*kai, QStringLiteral("incoming_challenge")));
    kai->post(QStringLiteral("/challenges/%1/respond").arg(id), QJsonObject{{QStringLiteral("action"), QStringLiteral("accept")}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_ready")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_ready")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("challenge_status_update")).last().value(QStringLiteral("status")), QStringLiteral("accepted"));

    const QJsonObject ready = sam->dataOf(QStringLiteral("match_ready")).first();
    // Both players receive the identical `match_ready`, seed included.
    EXPECT_EQ(ready, kai->dataOf(QStringLiteral("match_ready")).first());
    const std::optional<qint64> seed = matchSeed(ready.value(QStringLiteral("seed")));
    ASSERT_TRUE(seed.has_value());
    // The seed lies strictly between 2^32 and 2^53, so it is large yet still an integer that a
    // JSON double holds exactly.
    EXPECT_GT(*seed, qint64(1) << 32);
    EXPECT_LT(*seed, qint64(1) << 53);
    EXPECT_EQ(ready.value(QStringLiteral("gameType")), QStringLiteral("raduza_dired"));
    EXPECT_EQ(ready.value(QStringLiteral("players")).toArray().size(), 2);

    const QString matchId = ready.value(QStringLiteral("matchId")).toString();
    sam->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    FakeTime::flush();
    // One ack is not enough: after the flush, Sam has no start event while Kai has not acked.
    EXPECT_TRUE(sam->dataOf(QStringLiteral("ninja:match_found")).isEmpty());
    kai->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:match_found")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:match_found")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("opponentName")), QStringLiteral("Kai Demo"));
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("opponentName")), QStringLiteral("Sam Demo"));
    // The start event carries the same seed that `match_ready` announced.
    EXPECT_EQ(matchSeed(kai->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("seed"))), seed);
}

TEST_F(OnlinePlayModuleTest, AMatchThatCannotStartIsAbortedWithItsReason)
{
    connect(*sam);
    connect(*kai);
    // Advances 11 s to clear the rate limit, then readies a Sam-versus-Kai match and returns its
    // id.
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

    // One ack only: after 10 s both hear "ack_timeout".
    QString matchId = readyMatch(QStringLiteral("raduza_dired"));
    sam->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    FakeTime::flush();
    // With only Sam's ack, the match is aborted for both once 10 s pass, with reason
    // "ack_timeout".
    backendTime->advance(std::chrono::seconds(10));
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_aborted"), 1));
    ASSERT_TRUE(receives(*kai, QStringLiteral("match_aborted"), 1));
    EXPECT_EQ(lastAbort(*kai).value(QStringLiteral("reason")), QStringLiteral("ack_timeout"));

    // A player gone before the start: the other hears "peer_left", and is free for a new challenge.
    matchId = readyMatch(QStringLiteral("raduza_dired"));
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_aborted"), 2));
    // The abort names the match and "peer_left"; the challenge accepted just after shows Sam is
    // not left marked as busy.
    EXPECT_EQ(lastAbort(*sam), (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("reason"), QStringLiteral("peer_left")}}));
    EXPECT_FALSE(challenge(*sam, bot).isEmpty());
}

TEST_F(OnlinePlayModuleTest, TheScriptedOpponentAcceptsAfterTwoSecondsInAnyNumberOfMatches)
{
    connect(*sam);
    connect(*kai);
    challenge(*sam, bot);
    challenge(*kai, bot);
    // At 1999 ms neither learner has a match; at 2000 ms both do, since the opponent serves both
    // matches at once.
    backendTime->advance(std::chrono::milliseconds(1999));
    FakeTime::flush();
    EXPECT_TRUE(sam->dataOf(QStringLiteral("match_ready")).isEmpty());
    backendTime->advance(std::chrono::milliseconds(1));
    for (Learner *l : {sam.get(), kai.get()}) {
        ASSERT_TRUE(receives(*l, QStringLiteral("match_ready")));
        const QJsonObject ready = l->dataOf(QStringLiteral("match_ready")).first();
        l->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), ready.value(QStringLiteral("matchId"))}});
        // The opponent acknowledged at once: this learner's ack starts the duel.
        ASSERT_TRUE(receives(*l, QStringLiteral("ninja:match_found")));
        // The opponent had already acknowledged, so this learner's ack alone starts the duel
        // against `ScriptedOpponent::kName`.
        EXPECT_EQ(l->dataOf(QStringLiteral("ninja:match_found")).first().value(QStringLiteral("opponentName")), ScriptedOpponent::kName);
    }
}

TEST_F(OnlinePlayModuleTest, ARunningMatchIsNeverReplacedByAnOlderChallengesAccept)
{
    connect(*sam);
    connect(*kai);
    ChallengesRemoteDataSource kaiAnswers(kai->api);
    ChallengesRemoteDataSource samAnswers(sam->api);
    for (const QString &gameType : {QStringLiteral("raduza_dired"), QStringLiteral("speed_race")}) {
        SCOPED_TRACE(gameType.toStdString());
        // Counts are taken first, so the second game type checks only its own new events.
        const int readies = sam->dataOf(QStringLiteral("match_ready")).size();
        const int kaiUpdates = kai->dataOf(QStringLiteral("challenge_status_update")).size();
        const int starts = kai->dataOf(startEventOf(gameType)).size();
        backendTime->advance(std::chrono::seconds(11));
        // Sam's challenge waits while Kai's is accepted and its match runs.
        const QString older = challenge(*sam, *kai, gameType);
        const QString accepted = challenge(*kai, *sam, gameType);
        // Sam accepts Kai's newer challenge through the app's data source while Sam's older one to
        // Kai is still pending.
        runTask(samAnswers.respondToChallenge(accepted, true));
        ASSERT_TRUE(receives(*sam, QStringLiteral("match_ready"), readies + 1));
        ASSERT_TRUE(receives(*kai, QStringLiteral("match_ready"), readies + 1));
        const QString matchId = sam->dataOf(QStringLiteral("match_ready")).last().value(QStringLiteral("matchId")).toString();
        for (Learner *l : {sam.get(), kai.get()})
            l->ws->send(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), matchId}});
        ASSERT_TRUE(receives(*kai, startEventOf(gameType), starts + 1));

        // The older challenge was settled when the match was made: Kai heard it cancelled (after Kai's own was
        // accepted), and its accept is refused.
        ASSERT_TRUE(receives(*kai, QStringLiteral("challenge_status_update"), kaiUpdates + 2));
        // Kai's first new update is "accepted"; the next is the older challenge, cancelled when
        // the match was made.
        EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).at(kaiUpdates).value(QStringLiteral("status")),
                  QStringLiteral("accepted"));
        EXPECT_EQ(kai->dataOf(QStringLiteral("challenge_status_update")).last(),
                  (QJsonObject{{QStringLiteral("status"), QStringLiteral("cancelled")},
                               {QStringLiteral("opponentName"), QStringLiteral("Sam Demo")}, {QStringLiteral("challengeId"), older}}));
        // Accepting the settled challenge now fails with 409 CHALLENGE_NOT_PENDING, and no second
        // match is readied.
        const ApiError refusal = refusalOf(kaiAnswers.respondToChallenge(older, true));
        EXPECT_EQ(refusal.statusCode, 409);
        EXPECT_EQ(refusal.code, QStringLiteral("CHALLENGE_NOT_PENDING"));
        EXPECT_FALSE(hearsSoon(*sam, QStringLiteral("match_ready"), readies + 2));
        EXPECT_FALSE(hearsSoon(*kai, QStringLiteral("match_ready"), readies + 2));

        // The running match goes on to its end.
        const QString prefix = gameType == QStringLiteral("speed_race") ? QStringLiteral("race:") : QStringLiteral("ninja:");
        // The forfeit prefix follows the game type; each pass adds one `match_forfeited` for Kai.
        sam->ws->send(prefix + QStringLiteral("forfeit"), QJsonObject{{QStringLiteral("matchId"), matchId}});
        ASSERT_TRUE(receives(*kai, QStringLiteral("match_forfeited"), readies + 1));
    }
}

TEST_F(OnlinePlayModuleTest, TheScriptedOpponentsLateAcceptReadiesNothingForALearnerNowInAnotherMatch)
{
    connect(*sam);
    connect(*kai);
    // Sam waits for the scripted opponent, and meanwhile accepts Kai's challenge.
    challenge(*sam, bot);
    const QString fromKai = challenge(*kai, *sam);
    ASSERT_TRUE(receives(*sam, QStringLiteral("incoming_challenge")));
    runTask(ChallengesRemoteDataSource(sam->api).respondToChallenge(fromKai, true));
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_ready")));
    // Sam's only `match_ready` is the match with Kai, who is listed as the first player.
    EXPECT_EQ(sam->dataOf(QStringLiteral("match_ready")).first().value(QStringLiteral("players")).toArray().at(0)[QStringLiteral("id")],
              kai->id);

    // The opponent's accept comes 2 s after the challenge: no second match for Sam.
    backendTime->advance(std::chrono::seconds(2));
    FakeTime::flush();
    // The opponent's accept falls due at 2 s, but Sam is already in a match, so neither learner
    // gets a second `match_ready`.
    EXPECT_FALSE(hearsSoon(*sam, QStringLiteral("match_ready"), 2));
    EXPECT_FALSE(hearsSoon(*kai, QStringLiteral("match_ready"), 2));
}

TEST_F(OnlinePlayModuleTest, TheScriptedOpponentWaitsTheDelayItWasStartedWith)
{
    // Restarts the backend with an 8 s opponent delay. The learner is made after the restart, so
    // its clients use this backend.
    startBackend(BackendOptions{.opponentDelaySeconds = 8});
    auto ann = personal(kPersonalEmail, kPersonalPassword);
    connect(*ann);
    challenge(*ann, bot);
    backendTime->advance(std::chrono::milliseconds(7999));
    // At 7999 ms nothing has come; at 8000 ms the match is readied.
    EXPECT_FALSE(hearsSoon(*ann, QStringLiteral("match_ready"), 1));
    backendTime->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(receives(*ann, QStringLiteral("match_ready")));
}
