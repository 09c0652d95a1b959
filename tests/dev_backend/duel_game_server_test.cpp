#include "tests/dev_backend/live_play_fixture.h"

#include "app/core/domain/multiplayer/match_seed.h"
#include "app/features/games/raduza_dired/data/ninja_multiplayer_repository_impl.h"
#include "app/features/games/raduza_dired/domain/services/scoring_service.h"
#include "dev_backend/modules/online/duel_block_sequence.h"
#include "dev_backend/modules/online/duel_game_server.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/scripted_duel_play.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

// The figures of one event the test's learner reports, as the program's own repository writes it.
struct DuelGameServerTestEvent {
    const char *kind;
    int score;
    int combo;
    int lives;
    int delta = 0;
};

MultiplayerGameEvent duelGameServerTestEvent(const DuelGameServerTestEvent &e, const QString &playerId)
{
    const MultiplayerEventFields f{playerId, QDateTime::fromMSecsSinceEpoch(1772442000000), e.score, e.combo, e.lives};
    const QByteArray kind(e.kind);
    if (kind == "hit")
        return MultiplayerHitEvent{f, e.delta};
    if (kind == "wrong")
        return MultiplayerWrongEvent{f};
    if (kind == "miss")
        return MultiplayerMissEvent{f};
    return MultiplayerGameOverEvent{f};
}

// The first seed from 1 whose duel blocks start with `kinds` (none: a plain block).
qint64 duelSeedStartingWith(const std::vector<std::optional<PowerUpType>> &kinds)
{
    for (qint64 seed = 1;; ++seed) {
        DuelBlockSequence blocks(seed);
        std::size_t index = 0;
        while (index < kinds.size() && blocks.powerUpAt(index) == kinds[index])
            ++index;
        if (index == kinds.size())
            return seed;
    }
}

// Ten plain blocks, then whatever comes: more than a minute of play brings.
const std::vector<std::optional<PowerUpType>> kTenPlainBlocks(10, std::nullopt);

} // namespace

class DuelGameServerTest : public LivePlayFixture {
protected:
    // Challenge, accept and both acks: the duel's id, with "ninja:match_found" sent to both.
    QString startDuel(Learner &challenger, Learner &target)
    {
        return startMatch(challenger, target, challengeBody(target.id), QStringLiteral("ninja:match_found"));
    }
    QString startDuelWithBot(Learner &learner)
    {
        return startMatchWithBot(learner, QStringLiteral("raduza_dired"), QStringLiteral("ninja:match_found"));
    }

    // One batch as the program sends it, naming `playerId` in every event.
    static void sendBatch(Learner &from, const QString &matchId, std::initializer_list<DuelGameServerTestEvent> events,
                          const QString &playerId)
    {
        QJsonArray batch;
        for (const DuelGameServerTestEvent &e : events)
            batch.append(NinjaMultiplayerRepositoryImpl::outgoingEvent(matchId, duelGameServerTestEvent(e, playerId)).value());
        from.ws->send(QStringLiteral("ninja:batch_events"), batch);
    }
    static void sendBatch(Learner &from, const QString &matchId, std::initializer_list<DuelGameServerTestEvent> events)
    {
        sendBatch(from, matchId, events, from.id);
    }
    static void resume(Learner &learner, const QJsonValue &matchId)
    {
        learner.ws->send(QStringLiteral("ninja:resume"), QJsonObject{{QStringLiteral("matchId"), matchId}});
    }
    // Lets frames already sent arrive: false when `event` did not come to `learner` meanwhile.
    static QJsonObject line(const QString &userId, int score, int hits, int misses)
    {
        return QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("score"), score},
                           {QStringLiteral("hits"), hits}, {QStringLiteral("misses"), misses}};
    }
};

TEST_F(DuelGameServerTest, ADuelRelaysTalliesForTheSenderAndEndsWithResultsAt65Seconds)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startDuel(*sam, *kai);

    // The start names each side's opponent the way the program reads it, on one seed.
    const QJsonObject samStart = sam->dataOf(QStringLiteral("ninja:match_found")).last();
    const QJsonObject kaiStart = kai->dataOf(QStringLiteral("ninja:match_found")).last();
    for (const char *key : {"matchId", "opponentId", "opponentName", "players", "seed", "startTime"})
        EXPECT_TRUE(samStart.contains(QLatin1String(key))) << key;
    const MultiplayerMatch samSees = NinjaMultiplayerRepositoryImpl::matchFromStart(matchId, samStart, sam->id);
    const MultiplayerMatch kaiSees = NinjaMultiplayerRepositoryImpl::matchFromStart(matchId, kaiStart, kai->id);
    EXPECT_EQ(samSees.opponentId, kai->id);
    EXPECT_EQ(samSees.opponentName, QStringLiteral("Kai Demo"));
    EXPECT_EQ(kaiSees.opponentId, sam->id);
    EXPECT_EQ(samSees.seed, kaiSees.seed);
    EXPECT_EQ(std::optional<qint64>(samSees.seed), matchSeed(samStart.value(QStringLiteral("seed"))));

    // Play starts after the 3 s of countdown. Sam's frames name Kai as their player: they count for Sam all the same, and reach Kai as Sam's.
    backendTime->advance(DuelGameServer::countdown);
    sendBatch(*sam, matchId, {{"hit", 12, 1, 3, 12}, {"wrong", 10, 0, 3}, {"miss", 10, 0, 2}}, kai->id);
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_event"), 3));
    const QList<QJsonObject> relayed = kai->dataOf(QStringLiteral("ninja:opponent_event"));
    EXPECT_EQ(relayed.first(), (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("playerId"), sam->id},
                                           {QStringLiteral("kind"), QStringLiteral("hit")}, {QStringLiteral("currentScore"), 12},
                                           {QStringLiteral("currentCombo"), 1}, {QStringLiteral("currentLives"), 3},
                                           {QStringLiteral("scoreDelta"), 12}, {QStringLiteral("timestamp"), qint64(1772442000000)}}));
    for (const QJsonObject &event : relayed)
        EXPECT_EQ(event.value(QStringLiteral("playerId")), sam->id);
    EXPECT_TRUE(sam->dataOf(QStringLiteral("ninja:opponent_event")).isEmpty());
    sendBatch(*kai, matchId, {{"hit", 5, 1, 3, 5}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:opponent_event")));

    sam->ws->send(QStringLiteral("ninja:send_gesture"), QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("gesture"), QStringLiteral("👋")}}, true);
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_gesture")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:opponent_gesture")).first().value(QStringLiteral("gesture")), QStringLiteral("👋"));

    // 3 s of countdown, 60 s of play, 2 s for the last reports: nothing before 65 s, then the results to both.
    ASSERT_TRUE(arrivesAfter(62000ms, *sam, QStringLiteral("ninja:match_results")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:match_results")));
    const QJsonObject results{{QStringLiteral("matchId"), matchId}, {QStringLiteral("winnerId"), sam->id},
                              {QStringLiteral("p1"), line(sam->id, 10, 1, 2)}, {QStringLiteral("p2"), line(kai->id, 5, 1, 0)}};
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:match_results")).first(), results);
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:match_results")).first(), results);

    // Ended: a resume gets the results again, late frames change nothing, and both may play again.
    sendBatch(*kai, matchId, {{"hit", 99, 1, 3, 99}});
    resume(*kai, matchId);
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:match_results"), 2));
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:match_results")).last(), results);
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:opponent_event")).size(), 1);
    backendTime->advance(11s);
    EXPECT_FALSE(challenge(*sam, *kai).isEmpty());
}

TEST_F(DuelGameServerTest, ADuelEndsEarlyOnlyWhenBothGamesAreOver)
{
    connect(*sam);
    connect(*kai);
    const struct {
        const char *what;
        std::initializer_list<DuelGameServerTestEvent> samEvents;
        std::initializer_list<DuelGameServerTestEvent> kaiEvents;
        bool ends;
        int winner; // 0: Sam, 1: Kai, -1: none
    } cases[] = {
        {"both game over, Kai ahead", {{"hit", 4, 1, 3, 4}, {"game_over", 4, 1, 0}}, {{"hit", 9, 1, 3, 9}, {"game_over", 9, 1, 0}},
         true, 1},
        {"both out of lives, level", {{"miss", 0, 0, 2}, {"miss", 0, 0, 1}, {"miss", 0, 0, 0}},
         {{"miss", 0, 0, 2}, {"miss", 0, 0, 1}, {"miss", 0, 0, 0}}, true, -1},
        {"one game over only", {{"game_over", 4, 0, 0}}, {{"hit", 2, 1, 3, 2}}, false, -1},
    };
    for (const auto &c : cases) {
        backendTime->advance(11s);
        const QString matchId = startDuel(*sam, *kai);
        backendTime->advance(DuelGameServer::countdown);
        const int before = sam->dataOf(QStringLiteral("ninja:match_results")).size();
        sendBatch(*sam, matchId, c.samEvents);
        ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_event"),
                             kai->dataOf(QStringLiteral("ninja:opponent_event")).size() + int(c.samEvents.size())));
        sendBatch(*kai, matchId, c.kaiEvents);
        EXPECT_EQ(arrivesSoon(*sam, QStringLiteral("ninja:match_results"), before + 1), c.ends) << c.what;
        if (c.ends) {
            const QJsonValue winner = sam->dataOf(QStringLiteral("ninja:match_results")).last().value(QStringLiteral("winnerId"));
            EXPECT_EQ(winner, c.winner < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(c.winner == 0 ? sam->id : kai->id)) << c.what;
        } else {
            sam->ws->send(QStringLiteral("ninja:forfeit"), QJsonObject{{QStringLiteral("matchId"), matchId}});
            EXPECT_TRUE(receives(*kai, QStringLiteral("match_forfeited"), kai->dataOf(QStringLiteral("match_forfeited")).size() + 1));
        }
    }
}

TEST_F(DuelGameServerTest, ALostConnectionMayResumeWithin15SecondsElseTheDuelIsForfeited)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startDuel(*sam, *kai);
    backendTime->advance(DuelGameServer::countdown);
    sendBatch(*sam, matchId, {{"hit", 12, 1, 3, 12}, {"wrong", 10, 0, 3}});
    sendBatch(*kai, matchId, {{"miss", 0, 0, 2}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:opponent_event")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_event"), 2));

    // Kai's connection goes: Sam is told; Kai is back and resumes 10 s after the start (7 s into play).
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_reconnecting")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("player_reconnecting")).first(),
              (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("playerId"), kai->id}}));
    backendTime->advance(7s);
    connect(*kai);
    resume(*kai, matchId);
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:resume_state")));
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_reconnected")));
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:resume_state")).first(),
              (QJsonObject{{QStringLiteral("matchId"), matchId},
                           {QStringLiteral("selfTally"), QJsonObject{{QStringLiteral("score"), 0}, {QStringLiteral("combo"), 0},
                                                                     {QStringLiteral("lives"), 2}, {QStringLiteral("hits"), 0},
                                                                     {QStringLiteral("misses"), 1}}},
                           {QStringLiteral("opponentTally"), QJsonObject{{QStringLiteral("score"), 10}, {QStringLiteral("combo"), 1},
                                                                         {QStringLiteral("lives"), 3}, {QStringLiteral("hits"), 1},
                                                                         {QStringLiteral("misses"), 1}}},
                           {QStringLiteral("secondsRemaining"), 53.0}}));
    // The window closed: 15 s later nothing is forfeited.
    backendTime->advance(15s);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("match_forfeited"), 1));

    // Gone again and not back within 15 s: Kai forfeits; Kai's later resume is refused as expired, Sam's gets the
    // forfeit again, and a match nobody knows is "server_restart".
    kai->ws->disconnect();
    ASSERT_TRUE(receives(*sam, QStringLiteral("player_reconnecting"), 2));
    ASSERT_TRUE(arrivesAfter(15000ms, *sam, QStringLiteral("match_forfeited")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("match_forfeited")).first(), (QJsonObject{{QStringLiteral("matchId"), matchId}}));
    connect(*kai);
    resume(*kai, matchId);
    resume(*kai, QStringLiteral("match-nobody-knows"));
    resume(*kai, QJsonValue(QJsonValue::Null));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:resume_failed"), 3));
    QStringList reasons;
    for (const QJsonObject &failed : kai->dataOf(QStringLiteral("ninja:resume_failed")))
        reasons << failed.value(QStringLiteral("reason")).toString();
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("session_expired"), QStringLiteral("server_restart"), QStringLiteral("server_restart")}));
    resume(*sam, matchId);
    ASSERT_TRUE(receives(*sam, QStringLiteral("match_forfeited"), 2));
    // The forfeit ended the clock too: no results follow. Ten minutes on, the backend has forgotten the duel.
    backendTime->advance(60s);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("ninja:match_results"), 1));
    backendTime->advance(MatchHub::endedKept);
    resume(*sam, matchId);
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:resume_failed")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:resume_failed")).first().value(QStringLiteral("reason")), QStringLiteral("server_restart"));
}

TEST_F(DuelGameServerTest, MalformedAndForeignFramesAreLoggedAndIgnored)
{
    connect(*sam);
    connect(*kai);
    const QString samMatch = startDuelWithBot(*sam);
    const QString kaiMatch = startDuelWithBot(*kai);
    backendTime->advance(DuelGameServer::countdown);
    const auto event = [&](const QString &matchId) {
        return NinjaMultiplayerRepositoryImpl::outgoingEvent(matchId, duelGameServerTestEvent({"hit", 12, 1, 3, 12}, sam->id)).value();
    };
    const auto with = [&](const char *key, const QJsonValue &value) { return QJsonArray{withField(event(samMatch), key, value)}; };
    QJsonArray tooMany;
    for (int i = 0; i < 51; ++i)
        tooMany.append(event(samMatch));
    const RefusedFrame frames[] = {
        {"not a list", QJsonObject{{QStringLiteral("matchId"), samMatch}}},
        {"empty", QJsonArray{}},
        {"51 events", tooMany},
        {"not an object", QJsonArray{42}},
        {"unknown kind", with("kind", QStringLiteral("marker-kind-42"))},
        {"no lives", with("currentLives", QJsonValue::Undefined)},
        {"score as text", with("currentScore", QStringLiteral("12"))},
        {"score not whole", with("currentScore", 12.5)},
        {"score too big", with("currentScore", 1e300)},
        {"lives 5", with("currentLives", 5)},
        {"hit without delta", with("scoreDelta", QJsonValue::Undefined)},
        {"timestamp as text", with("timestamp", QStringLiteral("now"))},
        {"two matches", QJsonArray{event(samMatch), event(kaiMatch)}},
        {"no match", with("matchId", QJsonValue::Undefined)},
        {"another learner's duel", QJsonArray{event(kaiMatch)}},
        {"an unknown duel", QJsonArray{event(QStringLiteral("match-nobody-knows"))}},
    };
    for (const auto &frame : frames)
        sam->ws->send(QStringLiteral("ninja:batch_events"), frame.data);
    // Then a good one, and the backend answers a resume: only the good frame counted, for Sam's duel alone.
    sam->ws->send(QStringLiteral("ninja:batch_events"), QJsonArray{event(samMatch)});
    resume(*sam, samMatch);
    resume(*kai, kaiMatch);
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:resume_state")));
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:resume_state")));
    const QJsonObject samTally = sam->dataOf(QStringLiteral("ninja:resume_state")).first().value(QStringLiteral("selfTally")).toObject();
    EXPECT_EQ(samTally.value(QStringLiteral("score")), 12);
    EXPECT_EQ(samTally.value(QStringLiteral("hits")), 1);
    const QJsonObject botTally = kai->dataOf(QStringLiteral("ninja:resume_state")).first().value(QStringLiteral("opponentTally")).toObject();
    EXPECT_EQ(botTally.value(QStringLiteral("score")), 0);
    EXPECT_EQ(botTally.value(QStringLiteral("hits")), 0);
    EXPECT_TRUE(kai->dataOf(QStringLiteral("ninja:opponent_event")).isEmpty());

    expectRefusalsLogged(*sam, QStringLiteral("ninja"), QStringLiteral("batch_events"), std::size(frames),
                         QStringLiteral("marker-kind-42"), samMatch, kaiMatch, QStringLiteral("👋"));
}

TEST_F(DuelGameServerTest, TheScriptedOpponentPlaysItsScriptOnTheMatchSeedAtItsPace)
{
    connect(*sam);
    const QString matchId = startDuelWithBot(*sam);
    const QJsonObject start = sam->dataOf(QStringLiteral("ninja:match_found")).last();
    const std::vector<ScriptedDuelMove> script = scriptedDuelGame(matchSeed(start.value(QStringLiteral("seed"))).value());
    const qint64 playStart = start.value(QStringLiteral("startTime")).toInteger() + 3000;
    const auto arrivedBy = [&](std::chrono::milliseconds played) {
        return int(std::count_if(script.begin(), script.end(), [&](const ScriptedDuelMove &m) { return m.at <= played; }));
    };

    // Nothing during the countdown and the first 0.8 s of play. At the tick after its middle move (it sends every
    // 500 ms), what it played so far and nothing after (a script holds three moves at least: a minute of answers, or
    // three landed blocks and its game over).
    ASSERT_GE(script.size(), 3u);
    backendTime->advance(3750ms);
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("ninja:opponent_event"), 1));
    const std::chrono::milliseconds middle = script[script.size() / 2 - 1].at;
    const std::chrono::milliseconds checkpoint = (middle + ScriptedDuelPlay::batchInterval - 1ms) / ScriptedDuelPlay::batchInterval
                                                 * ScriptedDuelPlay::batchInterval;
    backendTime->advance(checkpoint - 750ms);
    const int sofar = arrivedBy(checkpoint);
    ASSERT_LT(sofar, int(script.size()));
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:opponent_event"), sofar));
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("ninja:opponent_event"), sofar + 1));

    // By the end of play (63 s after the start), every move of its script, in order, as the opponent's events.
    backendTime->advance(64000ms - 3000ms - checkpoint);
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:opponent_event"), int(script.size())));
    const QList<QJsonObject> relayed = sam->dataOf(QStringLiteral("ninja:opponent_event"));
    ASSERT_EQ(relayed.size(), qsizetype(script.size()));
    for (std::size_t i = 0; i < script.size(); ++i) {
        const QJsonObject &event = relayed[qsizetype(i)];
        EXPECT_EQ(event.value(QStringLiteral("playerId")), bot);
        EXPECT_EQ(event.value(QStringLiteral("kind")).toString(), script[i].kind) << i;
        EXPECT_EQ(event.value(QStringLiteral("currentScore")).toInt(), script[i].score) << i;
        EXPECT_EQ(event.value(QStringLiteral("currentLives")).toInt(), script[i].lives) << i;
        EXPECT_EQ(event.value(QStringLiteral("timestamp")).toInteger(), playStart + script[i].at.count()) << i;
    }
    sendBatch(*sam, matchId, {{"game_over", 3, 0, 1}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:match_results")));
    const QJsonObject results = sam->dataOf(QStringLiteral("ninja:match_results")).first();
    // Sam's game over claimed 3 points it never earned.
    EXPECT_EQ(results.value(QStringLiteral("p1")).toObject(), line(sam->id, 0, 0, 0));
    EXPECT_EQ(results.value(QStringLiteral("p2")).toObject().value(QStringLiteral("score")).toInt(), script.back().score);
}

TEST(ScriptedDuelGameTest, OnAFixedSeedItPacesItsAnswersAndScoresAsTheGameWould)
{
    const qint64 seed = 4294967311; // beyond 32 bits, as match seeds are
    const std::vector<ScriptedDuelMove> moves = scriptedDuelGame(seed);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves, scriptedDuelGame(seed));

    int score = 0, combo = 0, lives = 3, hits = 0, wrongs = 0;
    std::chrono::milliseconds last{0};
    for (const ScriptedDuelMove &move : moves) {
        EXPECT_GE(move.at, last);
        last = move.at;
        if (move.kind == QLatin1String("hit")) {
            EXPECT_GE(move.reaction, 0.8);
            EXPECT_EQ(move.scoreDelta, ScoringService::calculatePoints(combo, false, move.reaction));
            score += move.scoreDelta;
            ++combo;
            ++hits;
        } else if (move.kind == QLatin1String("wrong")) {
            score = std::max(0, score - ScoringService::kWrongPenalty);
            combo = 0;
            ++wrongs;
        } else if (move.kind == QLatin1String("miss")) {
            --lives;
            combo = 0;
        }
        EXPECT_EQ(move.score, score) << move.at.count();
        EXPECT_EQ(move.combo, combo) << move.at.count();
        EXPECT_EQ(move.lives, lives) << move.at.count();
    }
    // Play lasts 60 s (or until its lives are gone) and ends with one game over; most answers are right.
    EXPECT_EQ(moves.back().kind, QStringLiteral("game_over"));
    EXPECT_TRUE(moves.back().at == 60s || lives == 0);
    EXPECT_GT(hits, wrongs);
    EXPECT_GE(moves.front().at, 800ms);
}

TEST_F(DuelGameServerTest, AnHonestDuelEndsWithTheTalliesTheClientsKeptThemselves)
{
    connect(*sam);
    connect(*kai);
    nextMatchSeed = duelSeedStartingWith({std::nullopt, PowerUpType::bomb, std::nullopt, std::nullopt, std::nullopt});
    const QString matchId = startDuel(*sam, *kai);
    backendTime->advance(DuelGameServer::countdown);
    // As the program reports them, each batch when its game sends it (blocks come every 7 s and fall for 9 s):
    // Sam answers the first block, takes the bomb (the second block) with the third still falling (12 + 30),
    // answers the fourth wrong and lets it land, and answers the fifth; Kai answers wrong at score 0, answers the
    // first block, lets the second land, answers wrong and answers the third slowly. Each side's last event holds
    // the tally its client kept.
    const struct {
        std::chrono::milliseconds at; // play time
        bool kai;
        std::initializer_list<DuelGameServerTestEvent> events;
    } batches[] = {
        {1500ms, false, {{"hit", 12, 1, 3, 12}}},
        {1500ms, true, {{"wrong", 0, 0, 3}, {"hit", 12, 1, 3, 12}}},
        {15500ms, false, {{"hit", 54, 2, 3, 42}}},
        {16500ms, true, {{"miss", 12, 0, 2}}},
        {18500ms, true, {{"wrong", 10, 0, 2}, {"hit", 16, 1, 2, 6}, {"game_over", 16, 1, 0}}},
        {22500ms, false, {{"wrong", 52, 2, 3}}},
        {30500ms, false, {{"miss", 52, 0, 2}}},
        {31500ms, false, {{"hit", 64, 1, 2, 12}}},
    };
    std::chrono::milliseconds played{0};
    int toSam = 0;
    int toKai = 0;
    for (const auto &b : batches) {
        backendTime->advance(b.at - played);
        played = b.at;
        sendBatch(b.kai ? *kai : *sam, matchId, b.events);
        // Counted at its own time: the other side has heard of it before the clock moves on.
        int &relayed = b.kai ? toSam : toKai;
        relayed += int(b.events.size());
        ASSERT_TRUE(receives(b.kai ? *sam : *kai, QStringLiteral("ninja:opponent_event"), relayed)) << b.at.count();
    }
    sendBatch(*sam, matchId, {{"game_over", 64, 1, 2}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:match_results")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:match_results")).first(),
              (QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("winnerId"), sam->id},
                           {QStringLiteral("p1"), line(sam->id, 64, 3, 2)}, {QStringLiteral("p2"), line(kai->id, 16, 2, 3)}}))
        << QJsonDocument(sam->dataOf(QStringLiteral("ninja:match_results")).first()).toJson().toStdString();
}

TEST_F(DuelGameServerTest, TheServerTalliesByTheRulesAndTellsTheOtherPlayerOnlyItsOwnFigures)
{
    connect(*sam);
    connect(*kai);
    nextMatchSeed = duelSeedStartingWith(kTenPlainBlocks);
    const QString matchId = startDuel(*sam, *kai);
    const auto toKai = [&]() { return kai->dataOf(QStringLiteral("ninja:opponent_event")); };
    // During the countdown nothing counts: a hit is not even passed on, a wrong answer is with the server's 0.
    sendBatch(*sam, matchId, {{"hit", 500, 1, 3, 500}, {"wrong", 498, 1, 3}});
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_event")));
    EXPECT_EQ(toKai().first().value(QStringLiteral("kind")), QStringLiteral("wrong"));
    EXPECT_EQ(toKai().first().value(QStringLiteral("currentScore")), 0);
    backendTime->advance(DuelGameServer::countdown + 10s);

    // Then: a claimed score counts for nothing and a hit for at most what the game gives it. After 10 s of play
    // two plain blocks can have come: each hit earns 12 at most; lives never come back, and no more blocks
    // count than can have come.
    sendBatch(*sam, matchId, {{"hit", 999999, 1, 3, 999999}, {"hit", 999999, 2, 3, 999999}, {"miss", 999999, 0, 3},
                              {"hit", 999999, 1, 3, 12}});
    QJsonArray flood;
    for (int i = 0; i < 50; ++i)
        flood.append(NinjaMultiplayerRepositoryImpl::outgoingEvent(matchId, duelGameServerTestEvent({"hit", 999999, 1, 3, 1}, sam->id)).value());
    sam->ws->send(QStringLiteral("ninja:batch_events"), flood);
    sendBatch(*sam, matchId, {{"wrong", 999999, 9999, 3}});
    // Kai hears of the two hits that counted and the landed block, with the server's tally; the rest never.
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_event"), 1 + 3 + 1));
    EXPECT_FALSE(arrivesSoon(*kai, QStringLiteral("ninja:opponent_event"), 1 + 3 + 2));
    const struct {
        const char *kind;
        int score, combo, lives, delta;
    } told[] = {{"hit", 12, 1, 3, 12}, {"hit", 24, 2, 3, 12}, {"miss", 24, 0, 2, 0}, {"wrong", 22, 0, 2, 0}};
    for (std::size_t i = 0; i < std::size(told); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject event = toKai().at(qsizetype(i) + 1);
        EXPECT_EQ(event.value(QStringLiteral("kind")).toString(), QLatin1String(told[i].kind));
        EXPECT_EQ(event.value(QStringLiteral("currentScore")), told[i].score);
        EXPECT_EQ(event.value(QStringLiteral("currentCombo")), told[i].combo);
        EXPECT_EQ(event.value(QStringLiteral("currentLives")), told[i].lives);
        EXPECT_EQ(event.value(QStringLiteral("scoreDelta")), told[i].delta ? QJsonValue(told[i].delta) : QJsonValue(QJsonValue::Undefined));
    }

    resume(*sam, matchId);
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:resume_state")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:resume_state")).first().value(QStringLiteral("selfTally")),
              (QJsonObject{{QStringLiteral("score"), 22}, {QStringLiteral("combo"), 0},
                           {QStringLiteral("lives"), 2}, {QStringLiteral("hits"), 2}, {QStringLiteral("misses"), 2}}));

    // A client claiming its opponent is out of lives, or itself at 3 after its misses, changes nothing either:
    // only three landed blocks end a game.
    sendBatch(*kai, matchId, {{"miss", 0, 0, 0}});
    sendBatch(*sam, matchId, {{"miss", 0, 0, 3}, {"miss", 0, 0, 3}});
    EXPECT_FALSE(arrivesSoon(*sam, QStringLiteral("ninja:match_results"), 1));
    sendBatch(*kai, matchId, {{"miss", 0, 0, 0}, {"miss", 0, 0, 0}});
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:match_results")));
    EXPECT_EQ(sam->dataOf(QStringLiteral("ninja:match_results")).first().value(QStringLiteral("winnerId")), sam->id);
    // What Sam's page was told of Kai: the server's lives, never the 0 Kai claimed at its first landing.
    const QList<QJsonObject> toSam = sam->dataOf(QStringLiteral("ninja:opponent_event"));
    ASSERT_EQ(toSam.size(), 3);
    EXPECT_EQ(toSam.at(0).value(QStringLiteral("currentLives")), 2);
    EXPECT_EQ(toSam.at(2).value(QStringLiteral("currentLives")), 0);
}

TEST_F(DuelGameServerTest, AClientClaiming330AHitEarnsWhatTheFastestHonestAnswersWould)
{
    connect(*sam);
    connect(*kai);
    // One event at a time of play; every hit claims 330, the best one answer could ever be worth.
    struct Step {
        std::chrono::milliseconds at; // since play started
        const char *kind;
        const char *powerUp = nullptr;
    };
    const std::optional<PowerUpType> plain;
    const struct {
        const char *what;
        std::vector<std::optional<PowerUpType>> blocks; // the seed's first blocks
        std::vector<Step> steps;
        int score; // the fastest honest answers' own: 2 x multiplier + 10, doubled in a window, + 30 a block for a bomb
        int hits;
    } cases[] = {
        {"one block at a time, the multiplier from the 6th hit", kTenPlainBlocks,
         {{500ms, "hit"}, {7500ms, "hit"}, {14500ms, "hit"}, {21500ms, "hit"}, {28500ms, "hit"}, {35500ms, "hit"}}, 5 * 12 + 14, 6},
        {"more hits than blocks have come", kTenPlainBlocks, {{500ms, "hit"}, {600ms, "hit"}, {700ms, "hit"}}, 12, 1},
        {"a double window: the catching hit single, the next within 5 s double, a later one single",
         {PowerUpType::double_, plain, plain, plain},
         {{3000ms, "power_up", "doublePoints"}, {3000ms, "hit"}, {7500ms, "hit"}, {14500ms, "hit"}}, 12 + 24 + 12, 3},
        {"a double the blocks never held doubles nothing", kTenPlainBlocks,
         {{3000ms, "power_up", "doublePoints"}, {3000ms, "hit"}, {7500ms, "hit"}}, 12 + 12, 2},
        {"a double already passed doubles nothing", {plain, PowerUpType::double_, plain, plain},
         {{500ms, "hit"}, {7500ms, "hit"}, {16000ms, "power_up", "doublePoints"}, {16000ms, "hit"}, {21500ms, "hit"}}, 12 * 4, 4},
        {"a double power-up with no hit after it doubles nothing", kTenPlainBlocks,
         {{500ms, "power_up", "doublePoints"}, {600ms, "power_up", "doublePoints"}}, 0, 0},
        {"no bomb among the blocks, no bonus", kTenPlainBlocks, {{7500ms, "hit"}, {14500ms, "hit"}}, 12 + 12, 2},
        {"a bomb's bonus while a second block falls, once", {PowerUpType::bomb, plain, plain, plain},
         {{7500ms, "hit"}, {7600ms, "hit"}, {14500ms, "hit"}}, 42 + 12 + 12, 3},
        {"a bomb counted already gives no bonus", {plain, PowerUpType::bomb, plain, plain},
         {{7500ms, "miss"}, {7600ms, "miss"}, {21500ms, "hit"}}, 12, 1},
        {"a landed block ends the combo; wrong answers at 0 take nothing", kTenPlainBlocks,
         {{500ms, "wrong"}, {500ms, "wrong"}, {600ms, "hit"}, {7500ms, "hit"}, {14500ms, "hit"}, {21500ms, "hit"}, {28500ms, "hit"},
          {36000ms, "miss"}, {42500ms, "hit"}, {42600ms, "wrong"}},
         5 * 12 + 12 - 2, 6},
        {"hits held back for a burst after the clock count only for the blocks still on the field", kTenPlainBlocks,
         std::vector<Step>(12, Step{61900ms, "hit"}), 12 + 12, 2},
        // A game paused 4 s behind its forfeit question: its third block stood still meanwhile, so its hit comes
        // after that block's latest landing on the server's clock, with the fourth block's just after it.
        {"a paused game's hit after its block's latest landing counts, and so does the next block's", kTenPlainBlocks,
         {{500ms, "hit"}, {7500ms, "hit"}, {26500ms, "hit"}, {26500ms, "hit"}}, 4 * 12, 4},
        // Holding a hit back earns nothing extra: less than answering each block as it came (4 hits by 20.5 s).
        {"a hit held back past its block's landing while the stream goes on counts for no landed block", kTenPlainBlocks,
         [] {
             std::vector<Step> steps{{500ms, "hit"}};
             for (auto at = 1000ms; at <= 20000ms; at += 500ms)
                 steps.push_back({at, "wrong"});
             steps.insert(steps.end(), 2, Step{20500ms, "hit"});
             return steps;
         }(),
         12, 2},
        // A shield's readings (it may have taken a landing) open no way around that either.
        {"with a shield caught, a hit held back past a landing while the stream goes on still counts for none",
         {PowerUpType::shield, plain, plain, plain, plain, plain},
         [] {
             std::vector<Step> steps{{500ms, "power_up", "shield"}, {500ms, "hit"}};
             for (auto at = 1000ms; at <= 20000ms; at += 500ms)
                 steps.push_back({at, "wrong"});
             steps.insert(steps.end(), 2, Step{20500ms, "hit"});
             return steps;
         }(),
         12, 2},
        {"hits held back in a silence count as a paused game's: the blocks after them wait too", kTenPlainBlocks,
         {{500ms, "hit"}, {20500ms, "hit"}, {20500ms, "hit"}, {20500ms, "hit"}}, 3 * 12, 3},
        // Late play: each block answered in its last second, the next falling by then. A bomb's star clears the
        // block beside it (no event says so); the blocks after it count in full, and so does the next bomb's.
        {"late play: the block a bomb's star cleared holds no later hit or bomb back",
         {plain, PowerUpType::bomb, plain, plain, PowerUpType::bomb, plain, plain},
         {{8500ms, "hit"}, {15500ms, "hit"}, {29500ms, "hit"}, {36500ms, "hit"}, {50500ms, "hit"}}, 12 + 42 + 12 + 42 + 12, 5},
        // The third block comes during the flight of the star of a bomb answered alone: the star clears it too.
        {"a block that came during a bomb's flight, cleared with it, holds no later bomb back",
         {plain, PowerUpType::bomb, plain, plain, plain, PowerUpType::bomb, plain, plain},
         {{500ms, "hit"}, {13950ms, "hit"}, {29500ms, "hit"}, {36500ms, "hit"}, {43500ms, "hit"}}, 4 * 12 + 42, 5},
        {"late play: the landing a shield took holds no later hit or bomb back",
         {PowerUpType::shield, plain, plain, plain, PowerUpType::bomb, plain},
         {{8500ms, "power_up", "shield"}, {8500ms, "hit"}, {22500ms, "hit"}, {29500ms, "hit"}, {36500ms, "hit"}}, 12 + 12 + 12 + 42, 4},
        {"a double caught late in a held burst doubles nothing: its block landed long before",
         {plain, plain, PowerUpType::double_, plain, plain, plain, plain, plain, plain, plain},
         [] {
             std::vector<Step> steps{{59500ms, "power_up", "doublePoints"}};
             steps.insert(steps.end(), 12, Step{59500ms, "hit"});
             return steps;
         }(),
         12 + 12, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        backendTime->advance(11s);
        nextMatchSeed = duelSeedStartingWith(c.blocks);
        const QString matchId = startDuel(*sam, *kai);
        backendTime->advance(DuelGameServer::countdown);
        std::chrono::milliseconds played{0};
        // Each step is counted before the clock moves on: the server answers a resume after the frames before it.
        const auto counted = [&]() {
            const int resumed = sam->dataOf(QStringLiteral("ninja:resume_state")).size();
            resume(*sam, matchId);
            EXPECT_TRUE(receives(*sam, QStringLiteral("ninja:resume_state"), resumed + 1));
            return sam->dataOf(QStringLiteral("ninja:resume_state")).last().value(QStringLiteral("selfTally")).toObject();
        };
        for (const Step &step : c.steps) {
            backendTime->advance(step.at - played);
            played = step.at;
            QJsonObject event = NinjaMultiplayerRepositoryImpl::outgoingEvent(
                                    matchId, duelGameServerTestEvent({QByteArray(step.kind) == "power_up" ? "hit" : step.kind, 0, 0, 3, 330}, sam->id))
                                    .value();
            // Stamped on the player's clock as the program stamps them: a bomb's star lands 150 ms after its hit.
            event.insert(QStringLiteral("timestamp"), qint64(1772442000000) + step.at.count());
            if (step.powerUp) {
                event.insert(QStringLiteral("kind"), QStringLiteral("power_up"));
                event.remove(QStringLiteral("scoreDelta"));
                event.insert(QStringLiteral("powerUpType"), QLatin1String(step.powerUp));
            }
            sam->ws->send(QStringLiteral("ninja:batch_events"), QJsonArray{event});
            counted();
        }
        const QJsonObject self = counted();
        EXPECT_EQ(self.value(QStringLiteral("score")).toInt(), c.score);
        EXPECT_EQ(self.value(QStringLiteral("hits")).toInt(), c.hits);
        sam->ws->send(QStringLiteral("ninja:forfeit"), QJsonObject{{QStringLiteral("matchId"), matchId}});
        ASSERT_TRUE(receives(*kai, QStringLiteral("match_forfeited"), kai->dataOf(QStringLiteral("match_forfeited")).size() + 1));
    }
}

TEST_F(DuelGameServerTest, TheWinnerIsDecidedAsThePlayersPagesDecideIt)
{
    connect(*sam);
    connect(*kai);
    // Steps in order, each a batch of one player's (hits 7 s apart, so each counts in full).
    struct Step {
        bool kai;
        std::vector<DuelGameServerTestEvent> events;
        std::chrono::seconds after{0}; // play time passed before it
    };
    const std::vector<DuelGameServerTestEvent> outOfLives{{"miss", 0, 0, 2}, {"miss", 0, 0, 1}, {"miss", 0, 0, 0}};
    const auto wrongs = [](int n) { return std::vector<DuelGameServerTestEvent>(std::size_t(n), DuelGameServerTestEvent{"wrong", 0, 0, 3}); };
    const struct {
        const char *what;
        std::vector<Step> steps;
        int winner; // 0: Sam, 1: Kai, -1: none
    } cases[] = {
        {"Kai out of lives behind; Sam then answers wrongly down to level", {{false, {{"hit", 12, 1, 3, 12}}}, {true, outOfLives}, {false, wrongs(6)}}, 0},
        {"Kai out of lives ahead; Sam passes Kai, then falls back",
         {{true, {{"hit", 12, 1, 3, 12}}}, {true, outOfLives}, {false, {{"hit", 12, 1, 3, 12}}, 7s}, {false, {{"hit", 24, 2, 3, 12}}, 7s}, {false, wrongs(10)}},
         0},
        {"Kai out of lives ahead; Sam never passes", {{true, {{"hit", 12, 1, 3, 12}}}, {true, outOfLives}, {false, {{"hit", 7, 1, 3, 7}}, 7s}}, 1},
        {"both out of lives, level at the second loss", {{true, {{"hit", 12, 1, 3, 12}}}, {true, outOfLives}, {false, {{"hit", 12, 1, 3, 12}}, 7s}, {false, outOfLives}}, -1},
        {"both out of lives, Sam behind at the second loss", {{true, {{"hit", 12, 1, 3, 12}}}, {true, outOfLives}, {false, outOfLives}}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        backendTime->advance(11s);
        const QString matchId = startDuel(*sam, *kai);
        backendTime->advance(DuelGameServer::countdown);
        const int before = sam->dataOf(QStringLiteral("ninja:match_results")).size();
        int toSam = sam->dataOf(QStringLiteral("ninja:opponent_event")).size();
        int toKai = kai->dataOf(QStringLiteral("ninja:opponent_event")).size();
        for (const Step &step : c.steps) {
            backendTime->advance(step.after);
            Learner &from = step.kai ? *kai : *sam;
            QJsonArray batch;
            for (const DuelGameServerTestEvent &e : step.events)
                batch.append(NinjaMultiplayerRepositoryImpl::outgoingEvent(matchId, duelGameServerTestEvent(e, from.id)).value());
            from.ws->send(QStringLiteral("ninja:batch_events"), batch);
            // Each step is counted before the next is sent.
            int &relayed = step.kai ? toSam : toKai;
            relayed += int(step.events.size());
            ASSERT_TRUE(receives(step.kai ? *sam : *kai, QStringLiteral("ninja:opponent_event"), relayed));
        }
        // The clock ends the duel when it was not over before.
        if (!arrivesSoon(*sam, QStringLiteral("ninja:match_results"), before + 1))
            backendTime->advance(DuelGameServer::playTime + DuelGameServer::resultsGrace);
        ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:match_results"), before + 1));
        const QJsonValue winner = sam->dataOf(QStringLiteral("ninja:match_results")).last().value(QStringLiteral("winnerId"));
        EXPECT_EQ(winner, c.winner < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(c.winner == 0 ? sam->id : kai->id));
    }
}

TEST_F(DuelGameServerTest, GesturesArePassedOnAtMostOnceIn2500MillisecondsPerPlayer)
{
    connect(*sam);
    connect(*kai);
    const QString matchId = startDuel(*sam, *kai);
    const auto gesture = [&](Learner &from) {
        from.ws->send(QStringLiteral("ninja:send_gesture"),
                      QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("gesture"), QStringLiteral("👋")}}, true);
    };
    for (int i = 0; i < 300; ++i)
        gesture(*sam);
    gesture(*kai); // the other player's own spacing
    ASSERT_TRUE(receives(*kai, QStringLiteral("ninja:opponent_gesture")));
    ASSERT_TRUE(receives(*sam, QStringLiteral("ninja:opponent_gesture")));
    EXPECT_TRUE(waitUntil([&] { return backendLog.filter(QStringLiteral("too soon")).size() == 299; }));
    EXPECT_EQ(kai->dataOf(QStringLiteral("ninja:opponent_gesture")).size(), 1);

    expectSpacedBy(MatchHub::gestureSpacing, [&] { gesture(*sam); }, *kai, QStringLiteral("ninja:opponent_gesture"));
}
