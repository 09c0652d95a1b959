/*
 * Table tests for the pure rules of a duel. NinjaMultiplayerStrategy maps a state and a tick or
 * action to a new state, copyWith follows its keep, set and clear semantics, and
 * MatchOutcome::decide settles the result. Each rule case starts from a state built by duel() and
 * applies one step through tick or relayed. It then checks the result, or uses unchanged() to
 * require full equality with the starting state. No socket or clock is involved, and all
 * timestamps are the fixed kAt.
 */
#include "app/core/domain/multiplayer/match_outcome.h"
#include "app/features/games/raduza_dired/domain/strategies/ninja_multiplayer_strategy.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One fixed instant, used for every state and event so that equality checks never depend on the
// real clock.
const QDateTime kAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);

MultiplayerEventFields figures(const QString &player, int score, int combo, int lives)
{
    return {.playerId = player, .timestamp = kAt, .currentScore = score, .currentCombo = combo, .currentLives = lives};
}

// A match "m1" with fresh tallies for "me" and "them". The defaults are playing, 60 seconds on the
// clock and a countdown of 3.
NinjaMultiplayerData duel(NinjaMatchStatus status = NinjaMatchStatus::playing, double timer = 60.0, int countdown = 3)
{
    return kInitialNinjaMultiplayerData.copyWith({.status = status,
                                                  .match = MultiplayerMatch{.matchId = QStringLiteral("m1")},
                                                  .playerState = PlayerGameState::initial(QStringLiteral("me"), kAt),
                                                  .opponentState = PlayerGameState::initial(QStringLiteral("them"), kAt),
                                                  .matchTimer = timer,
                                                  .countdownSeconds = countdown});
}

struct RuleCase {
    const char *name;
    NinjaMultiplayerData before;
    std::function<NinjaMultiplayerData(const NinjaMultiplayerStrategy &, const NinjaMultiplayerData &)> apply;
    // Checks the result; an unchanged state must be equal to the one given.
    std::function<void(const NinjaMultiplayerData &before, const NinjaMultiplayerData &after)> expect;
};

// Wraps onTick with the given elapsed milliseconds.
auto tick(std::int64_t ms)
{
    return [ms](const NinjaMultiplayerStrategy &s, const NinjaMultiplayerData &d) { return s.onTick(d, ms); };
}
// Wraps onAction with a relayed socket event. The local id decides whether the event is an echo of
// our own play or the opponent's.
auto relayed(MultiplayerGameEvent event, QString local = QStringLiteral("me"))
{
    return [event, local](const NinjaMultiplayerStrategy &s, const NinjaMultiplayerData &d) {
        return s.onAction(d, NinjaWebSocketEventAction{event, local});
    };
}
auto unchanged()
{
    return [](const NinjaMultiplayerData &before, const NinjaMultiplayerData &after) { EXPECT_EQ(after, before); };
}

} // namespace

TEST(DuelRules, StrategyTable)
{
    NinjaMultiplayerData noOpponent = duel();
    noOpponent.opponentState.reset();
    NinjaMultiplayerData noLocal = duel();
    noLocal.playerState.reset();
    // The countdown moves one step per tick whatever the elapsed time. It goes from 3 to 2 after
    // only 100 ms.
    const std::vector<RuleCase> cases{
        {"countdown 3 then 2", duel(NinjaMatchStatus::countdown), tick(100),
         [](const auto &, const auto &a) {
             EXPECT_EQ(a.countdownSeconds, 2);
             EXPECT_EQ(a.status, NinjaMatchStatus::countdown);
         }},
        {"countdown 1 starts play and keeps 1", duel(NinjaMatchStatus::countdown, 60, 1), tick(100),
         [](const auto &, const auto &a) {
             EXPECT_EQ(a.status, NinjaMatchStatus::playing);
             EXPECT_EQ(a.countdownSeconds, 1);
         }},
        {"clock runs on measured time", duel(NinjaMatchStatus::playing, 10.0), tick(130),
         [](const auto &, const auto &a) { EXPECT_DOUBLE_EQ(a.matchTimer, 9.87); }},
        {"clock stops at 0, never below", duel(NinjaMatchStatus::playing, 0.1), tick(250),
         [](const auto &, const auto &a) { EXPECT_EQ(a.matchTimer, 0.0); }},
        {"clock at 0 is left alone", duel(NinjaMatchStatus::playing, 0.0), tick(100), unchanged()},
        {"searching ignores ticks", duel(NinjaMatchStatus::searching), tick(100), unchanged()},
        {"ended ignores ticks", duel(NinjaMatchStatus::ended), tick(100), unchanged()},
        {"own game over sets the local figures", duel(),
         relayed(MultiplayerGameOverEvent{figures(QStringLiteral("me"), 40, 2, 0)}),
         [](const auto &b, const auto &a) {
             EXPECT_EQ(a.playerState->score, 40);
             EXPECT_EQ(a.playerState->comboMultiplier, 2);
             EXPECT_EQ(a.playerState->livesRemaining, 0);
             EXPECT_EQ(a.opponentState, b.opponentState);
         }},
        {"own hit echo changes nothing", duel(), relayed(MultiplayerHitEvent{figures(QStringLiteral("me"), 40, 2, 3), 10}),
         unchanged()},
        {"opponent hit copies figures only", duel(),
         relayed(MultiplayerHitEvent{figures(QStringLiteral("them"), 12, 3, 2), 12}),
         [](const auto &b, const auto &a) {
             EXPECT_EQ(a.opponentState->score, 12);
             EXPECT_EQ(a.opponentState->comboMultiplier, 3);
             EXPECT_EQ(a.opponentState->livesRemaining, 2);
             EXPECT_EQ(a.opponentState->totalHits, 0) << "counts are the controller's";
             EXPECT_EQ(a.opponentState->timestamp, b.opponentState->timestamp);
             EXPECT_EQ(a.playerState, b.playerState);
         }},
        {"opponent event without their tally", noOpponent,
         relayed(MultiplayerMissEvent{figures(QStringLiteral("them"), 1, 0, 1)}), unchanged()},
        {"local change without local tally", noLocal,
         [](const NinjaMultiplayerStrategy &s, const NinjaMultiplayerData &d) {
             return s.onAction(d, NinjaGameEventAction{MultiplayerHitEvent{figures(QStringLiteral("me"), 5, 1, 3), 5}});
         },
         unchanged()},
        {"local change writes score, combo, lives", duel(),
         [](const NinjaMultiplayerStrategy &s, const NinjaMultiplayerData &d) {
             return s.onAction(d, NinjaGameEventAction{MultiplayerHitEvent{figures(QStringLiteral("me"), 5, 1, 2), 5}});
         },
         [](const auto &, const auto &a) {
             EXPECT_EQ(a.playerState->score, 5);
             EXPECT_EQ(a.playerState->comboMultiplier, 1);
             EXPECT_EQ(a.playerState->livesRemaining, 2);
         }},
    };
    const NinjaMultiplayerStrategy strategy;
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own before state, and the strategy is const and shared, so cases
        // cannot affect each other.
        c.expect(c.before, c.apply(strategy, c.before));
    }
}

TEST(DuelRules, CopyWithKeepsWhatItIsNotToldAndClearsOnlyGestures)
{
    NinjaMultiplayerData won = duel().copyWith({.opponentGesture = QStringLiteral("x"),
                                                .playerGesture = QStringLiteral("y"),
                                                .matchWinnerId = QStringLiteral("me"),
                                                .startError = MatchStartError::serverError});
    // An empty copyWith returns an equal state, and passing nullopt for optional fields keeps
    // their values rather than clearing them.
    EXPECT_EQ(won.copyWith(), won);
    EXPECT_EQ(won.copyWith({.matchWinnerId = std::nullopt, .startError = std::nullopt}), won) << "null keeps";

    const NinjaMultiplayerData cleared =
        won.copyWith({.opponentGesture = QStringLiteral("z"), .clearOpponentGesture = true});
    EXPECT_FALSE(cleared.opponentGesture) << "the clear flag wins over a gesture given with it";
    EXPECT_EQ(cleared.playerGesture, QStringLiteral("y"));
    EXPECT_FALSE(won.copyWith({.clearPlayerGesture = true}).playerGesture);

    // The tally's player is not among its changes: a copy always keeps it.
    const PlayerGameState tally = PlayerGameState::initial(QStringLiteral("me"), kAt).copyWith({.score = 9});
    EXPECT_EQ(tally.playerId, QStringLiteral("me"));
    EXPECT_EQ(tally.score, 9);
    // The status text has the form "NinjaMatchStatus.<name>".
    EXPECT_EQ(ninjaMatchStatusText(NinjaMatchStatus::countdown), QStringLiteral("NinjaMatchStatus.countdown"));
}

TEST(DuelRules, OutcomeTable)
{
    struct Case {
        std::optional<QString> winner;
        bool opponentForfeited;
        int mine, theirs;
        MatchOutcome expected;
    };
    const QString me = QStringLiteral("me");
    // With a named winner the scores are ignored. Without one, equal scores draw and the higher
    // score wins.
    const std::vector<Case> cases{
        {me, false, 0, 50, {.won = true}},                        // a named winner decides alone
        {QStringLiteral("them"), false, 90, 50, {.won = false}},
        {std::nullopt, false, 30, 30, {.won = false, .draw = true}},
        {std::nullopt, false, 31, 30, {.won = true}},
        {std::nullopt, false, 29, 30, {.won = false}},
        {std::nullopt, true, 0, 30, {.won = true}},               // a forfeit without a winner is a win
    };
    for (const Case &c : cases) {
        // The trace prints "-" for no winner, followed by the two scores, so a failing row can be
        // found.
        SCOPED_TRACE(testing::Message() << c.winner.value_or("-").toStdString() << " " << c.mine << ":" << c.theirs);
        EXPECT_EQ(MatchOutcome::decide(c.winner, me, c.opponentForfeited, c.mine, c.theirs), c.expected);
    }
}
